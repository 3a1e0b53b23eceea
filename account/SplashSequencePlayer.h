#pragma once
// SplashSequencePlayer: plays the splash pictures with their captions, fading through black, then
// loads "BootScene" in single mode. Each time it is enabled it starts over from the first picture
// when its content is valid (both lists non-empty and of equal length, no empty caption or
// picture, every widget set; otherwise it logs LOG_INVALID and stays on its first frame). Per
// picture: fade out (caption to 0, black to 1), show the picture and caption, fade in, hold for
// the display duration of game time, fade out. The skip button completes the running fades and
// loads the boot scene at once. Disabling kills the fades, stops the sequence and drops the skip
// listener.

#include <string>
#include <string_view>
#include <vector>

#include "account/SplashContent.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

namespace vxc {

class SplashSequencePlayer : public engine::Component {
public:
    static constexpr char BOOT_SCENE[] = "BootScene";
    static constexpr char LOG_INVALID[] = "SplashScreenWebPlayer: Validation failed.";
    static constexpr float DEFAULT_DISPLAY_DURATION = 5.0f;
    static constexpr float DEFAULT_FADE_DURATION = 0.5f;
    static constexpr float SKIP_TEXT_FADE_SECONDS = 1.0f;

    // Designer set-up.
    void SetWidgets(engine::Image* splashImage, engine::Image* blackBackground, engine::Text* splashText,
                    engine::Text* skipText, engine::Button* skipTextButton);
    void SetContent(std::vector<std::string> splashScreens, std::vector<std::string> splashTexts);
    // The designer content (SplashContent) of the asset: pictures, captions and timings. An asset
    // that cannot be read is logged and leaves the content as it was.
    void LoadContent(std::string_view assetName = SplashContent::ASSET);
    // Clamped to the designer ranges: 1 to 10 s, and 0.1 to 1 s.
    void SetDisplayDuration(float seconds);
    void SetTextFadeDuration(float seconds);

    int CurrentIndex() const { return _currentIndex; }
    // A caption, skip-text or black-background fade is running.
    bool IsTweenBusy() const;
    void OnSkipButtonClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsDataValid() const;
    void EnableSkip(bool enable);
    engine::Routine PlaySequence();
    engine::Routine Fade(float captionAlpha, float backgroundAlpha);
    void KillTweens(bool complete);

    engine::Ref<engine::Image> _splashImage;
    engine::Ref<engine::Image> _blackBackground;
    engine::Ref<engine::Text> _splashText;
    engine::Ref<engine::Text> _skipText;
    engine::Ref<engine::Button> _skipTextButton;
    std::vector<std::string> _splashScreens;
    std::vector<std::string> _splashTexts;
    float _displayDuration = DEFAULT_DISPLAY_DURATION;
    float _splashTextFadeDuration = DEFAULT_FADE_DURATION;
    int _currentIndex = 0;
    engine::SubscriptionId _skipListener = 0;
    engine::Tween _captionTween;
    engine::Tween _backgroundTween;
    engine::Tween _skipTween;
};

}  // namespace vxc
