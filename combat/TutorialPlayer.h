#pragma once
// TutorialPlayer: one tutorial overlay (the component on the root of its template): the narrator
// text, an optional dimmed backdrop and the TutorialAction that decides when it is done. When
// the action finishes, the overlay records its TutorialID as completed (again when it already
// was), reports the finished onboarding to the server once BoonSecond is among the completed
// ones, raises OnTutorialEnd with its ID and, when asked, destroys itself. It finishes once.

#include <optional>
#include <string>

#include "core/assets/StringStorage.h"
#include "core/common/TutorialID.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class TutorialAction;

class TutorialPlayer : public engine::Component {
public:
    engine::Event<vxc::TutorialID> OnTutorialEnd;

    vxc::TutorialID TutorialID = vxc::TutorialID::GameRules;
    bool DarkenBackground = false;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Image> BgImage;
    engine::Ref<vxc::TutorialAction> TutorialAction;
    std::optional<StringStorage> MainTexts;

    void SetStartingTextIndex(int index) { _startingTextIndex = index; }
    int CurrentMainTextIndex() const { return _currentMainTextIndex; }

    void MoveToNextNarratorText();
    void UpdateNarratorFrameText(const std::string& text);
    void SetTextVisibility(bool visible);
    void IncreaseMainTextIndex() { ++_currentMainTextIndex; }
    void SetBlackBackground(bool visible);
    void OnCurrentActionFinished(bool destroy);
    void SkipTutorial() { OnCurrentActionFinished(true); }

protected:
    void OnEnable() override;
    void Start() override;

private:
    void ShowMainText();

    int _startingTextIndex = -1;
    int _currentMainTextIndex = -1;
    engine::SubscriptionId _actionSubscription = 0;
    bool _finished = false;
};

}  // namespace vxc
