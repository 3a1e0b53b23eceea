#pragma once
// LuckyWheelScreen: the menu screen (GameScreenType LuckyWheel) with a wheel of five prizes. The
// server decides every spin: the screen asks which spin is open (free, else paid), sends it, turns
// the wheel to the prize the server named (segment = the reward's value), ticks the pointer as the
// segments pass, and shows the prize in SpinResultPopup. A paid spin is paid with coins or with an
// egg; with neither chosen, ResourceChoosePopup offers the two.
//
// Spin is off from the tap until the flow has ended: the wheel's result is shown, the choice
// popup closed, a spin request failed, or no spin is open (NO_SPIN_OPEN). A failed free-spin
// check shows its error and the flow goes on to the paid-spin check; a failed spin shows its
// error, gives Spin back and turns nothing.
// The flow is bound to the screen: a reply that arrives after the screen is gone touches nothing.
//
// Template "LuckyWheelScreen": "Background", "Wheel", "Pointer", "PointerImage" and
// "ButtonBackground" (hidden until a result is up), "SpinButton", "BackButton". Popups are made
// under the screen's root.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/records/FreeSpinResponse.h"
#include "client/records/WheelSpinResponse.h"
#include "core/common/IAPICallback.h"
#include "core/records/Egg.h"
#include "core/screens/BaseScreen.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace vxc {

class LootboxRewardPopup;
class ResourceChoosePopup;
class SpinResultPopup;

class LuckyWheelScreen : public BaseScreen, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "LuckyWheelScreen";
    static constexpr float POINTER_TICK_DEGREES = 72.0f;
    static constexpr float POINTER_KICK_MIN = 20.0f;
    static constexpr float POINTER_KICK_MAX = 30.0f;
    static constexpr float POINTER_KICK_SECONDS = 0.1f;
    static constexpr float POINTER_BACK_SECONDS = 0.05f;
    static constexpr char NO_SPIN_OPEN[] = "There is no spin for you right now. Please come back later.";

    LuckyWheelScreen();

    void Spin();
    engine::Task<void> MobileSpin();
    // The wallet spin flow (the web build's; nothing calls it on the phone).
    engine::Task<void> WebSpin();
    void SetEgg(const Egg& egg);
    void SetCoinsSpin();

    void OnSuccess() override {}
    void OnError(const std::string& errorMessage) override;

    // The wheel's turn to a reply's prize: it stops at TargetAngle, so the segment of the reward's
    // value ends under the pointer.
    void SpinTheWheel(const WheelSpinResponse& response);
    // Target angle of a reward: full turns minus the reward's segments.
    float TargetAngle(LuckyWheelRewardType reward) const;

    // Readings.
    float WheelAngle() const { return _wheelAngle; }
    float PointerAngle() const { return _pointerAngle; }
    int PointerKicks() const { return _pointerKicks; }
    const std::optional<Egg>& EggToConsume() const { return _eggToConsume; }
    bool IsCoinSpin() const { return _isCoinSpin; }
    const std::shared_ptr<WheelSpinResponse>& LastSpin() const { return _wheelSpinResponse; }

    // Designer values and the pointer's random source (uniform in [min, max] by default).
    void SetWheelSettings(int totalRewards, float fullRotations, float spinDuration) {
        _totalRewards = totalRewards;
        _fullRotations = fullRotations;
        _spinDuration = spinDuration;
    }
    void SetRandom(std::function<float(float min, float max)> random) { _random = std::move(random); }

    static void RegisterTemplate();

private:
    void OnWheelReply(const std::shared_ptr<WheelSpinResponse>& reply);
    void SetWheelAngle(float angle);
    void PointerCheck();
    void KickPointer();
    void ResultStep();
    // False when the popup could not be made.
    bool OpenChoicePopup();
    void OnPopupClosed();
    void OnLootboxPopupInited(LootboxRewardPopup& popup);
    void OnClosed();
    // The reply and error callbacks of the requests, which do nothing once the screen is gone.
    std::function<void(const std::string&)> ErrorHandler();
    // A check's error: shown, and noted in `failed`; Spin stays off.
    std::function<void(const std::string&)> CheckErrorHandler(std::shared_ptr<bool> failed);
    std::function<void(const std::shared_ptr<WheelSpinResponse>&)> WheelHandler();

    std::string _popup;
    engine::Ref<engine::Image> _background;
    std::string _wonBackground = "lucky_wheel_won";
    std::string _defaultBackground = "lucky_wheel_default";
    std::string _spinResultPopup;
    engine::Ref<engine::GameObject> _wheelTransform;
    engine::Ref<engine::GameObject> _pointerTransform;
    engine::Ref<engine::GameObject> _pointerImage;
    engine::Ref<engine::GameObject> _buttonBackground;
    engine::Ref<engine::Button> _spinButton;
    int _totalRewards = 5;
    float _fullRotations = 3.0f;
    float _spinDuration = 3.0f;
    engine::Ref<LootboxRewardPopup> _lootboxPopup;
    std::optional<Egg> _eggToConsume;
    bool _isCoinSpin = false;
    std::shared_ptr<WheelSpinResponse> _wheelSpinResponse;
    std::shared_ptr<FreeSpinResponse> _freeSpinResponse;
    engine::Ref<ResourceChoosePopup> _instantiatedPopup;
    std::string _address;
    std::string _message;
    std::string _signature;

    bool _spinFlowRunning = false;
    float _wheelAngle = 0;
    float _pointerAngle = 0;
    float _lastTickAngle = 0;
    int _pointerKicks = 0;
    std::function<float(float, float)> _random;
};

}  // namespace vxc
