#pragma once
// SplashScreenPlayer: the older slideshow with fixed timings, started by Init(onComplete). Per
// picture: the caption fades out and the black background in (0.5 s, each only when not there
// already), the picture and its caption (the empty text past the end of the captions) show and
// fade in (0.5 s), stay 5 s of game time and fade out (0.5 s); then the next picture. After the
// last one the callback runs and the component's object is destroyed.
// A tap (the primary mouse button going down, or any touch present) shows the skip hint: it fades
// in (0.2 s), stays 3 s and fades out (0.5 s, out-cubic). A tap while the hint shows and no fade
// runs skips to the next picture; a tap during a fade shows the hint again instead. Each new
// picture hides the hint at once.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

namespace vxc {

class SplashScreenPlayer : public engine::Component {
public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr double DISPLAY_SECONDS = 5.0;
    static constexpr float SKIP_SHOW_SECONDS = 0.2f;
    static constexpr double SKIP_HOLD_SECONDS = 3.0;
    static constexpr float SKIP_HIDE_SECONDS = 0.5f;

    // Designer set-up.
    void SetWidgets(engine::Image* image, engine::Image* blackBg, engine::Text* text,
                    engine::Text* clickToSkip);
    void SetContent(std::vector<std::string> splashScreens, std::vector<std::string> splashTexts);

    void Init(std::function<void()> onComplete);

    int CurrentIndex() const { return _currentIndex; }
    bool IsShowingSkipText() const { return _isShowingSkipText; }
    bool IsSwappingImages() const { return _isSwappingImages; }

protected:
    void Update() override;

private:
    engine::Routine ShowImage();
    engine::Routine Fade(float captionAlpha, float backgroundAlpha, bool onlyWhereNeeded);
    void NextImage();
    void ShowSkip();
    engine::Routine ShowSkipRoutine();
    void HideSkip();

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Image> _blackBg;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Text> _clickToSkip;
    std::vector<std::string> _splashScreens;
    std::vector<std::string> _splashTexts;
    int _currentIndex = 0;
    bool _isShowingSkipText = false;
    bool _isSwappingImages = false;
    bool _running = false;
    std::function<void()> _onComplete;
    engine::RoutineHandle _showImage;
    engine::RoutineHandle _showSkip;
};

}  // namespace vxc
