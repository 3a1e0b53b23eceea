#pragma once
// ScreenManager: puts messages in front of the player (errors, lost connection, outdated
// version, ban, maintenance), all with the one message popup; remembers the full screen that
// was registered last; holds the reward popups back until the main menu is in front; and keeps
// the display awake. Kept across scenes; main thread only.
//
// - ShowPopup creates the message popup under the SpawnTransform of the first active and enabled
//   BaseCanvasController of the loaded scenes and fills it by kind (texts below). Without such
//   a controller it shows nothing and returns null: callers accept the missing popup. Only
//   Error popups may hide by themselves (when the template asks for it); every other kind stays
//   until it is closed or destroyed.
// - Dates are shown in the device's culture, en-US, at the device's local offset
//   (engine::DeviceClock), never the TZ environment.
// - The reward popups: each call waits, checking once per frame, until ActiveGameScreen is the
//   main menu (a screen of GameScreenType MainMenu); then it creates its popup under the first
//   canvas controller found (nothing when there is none at that moment) and calls its Init. Several
//   waiting rewards open in the same frame, one above the other. A waiting reward never gives up
//   while the manager lives. An arena reward is queued once: while a reward of the same uid waits
//   or its popup is open, it is not queued again (every arrival on the main menu fetches the
//   rewards, and the server lists a reward until it is acknowledged).

#include <cstdint>
#include <set>
#include <string>

#include "core/flow/SceneSingleton.h"
#include "core/gamedata/BattleArenaRewards.h"
#include "core/gamedata/ShopReward.h"
#include "core/screens/BaseScreen.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Color.h"

namespace vxc {

class BaseCanvasController;
class ErrorPopup;
struct MaintenanceData;

class ScreenManager : public SceneSingleton<ScreenManager> {
public:
    enum class PopupType : std::int32_t {
        // The notice of a planned maintenance.
        None = 0,
        // The notice of a running maintenance.
        Maintenance = 1,
        Update = 2,
        Banned = 3,
        Connectivity = 4,
        Error = 5,
    };

    // The arena reward popup's template (the collection screens register it); an
    // IBattleArenaRewardPopup on its root.
    static constexpr char BATTLE_ARENA_REWARD_POPUP[] = "BattleArenaRewardScreen";
    // A screen that reports no density counts as this many dots per inch.
    static constexpr float DEFAULT_DPI = 160.0f;
    // Diagonal, in inches, from which a device counts as a tablet.
    static constexpr float TABLET_MIN_DIAGONAL_INCHES = 6.5f;

    static constexpr char MESSAGE_OUTDATED[] =
        "You are playing outdated version of the game. Please refresh your browser or clear cache until this "
        "notice disappears.";
    static constexpr char MESSAGE_BANNED_SUCCESS_PREFIX[] =
        "You have a streak of unaccepted matches. Please try again on ";
    static constexpr char MESSAGE_BANNED_DEFAULT[] = "You are banned!";
    static constexpr char MESSAGE_CONNECTION_LOST[] = "Connection lost. Retrying...";
    // Running maintenance: {0} the time colour, {1} the end.
    static constexpr char MESSAGE_MAINTENANCE_RUNNING[] =
        "SCHEDULED MAINTENANCE IS CURRENTLY IN PROGRESS. <br> EXPECTED TO END AT <color=#{0}>{1}</color>";
    // Planned maintenance, in three pieces around the start and the duration.
    static constexpr char MESSAGE_MAINTENANCE_PLANNED_START[] =
        "THE PLANNED MAINTENANCE WILL TAKE PLACE AT <color=#F7FF00> ";
    static constexpr char MESSAGE_MAINTENANCE_PLANNED_MIDDLE[] =
        " </color> AND WILL LAST FOR <color=#F7FF00> ";
    static constexpr char MESSAGE_MAINTENANCE_PLANNED_DURATION[] = "<color=#{0}>{1}</color>";
    static constexpr char MESSAGE_MAINTENANCE_PLANNED_END[] = "</color> MINUTES";
    // In a custom running-maintenance text, stands for the device's local time "HH:mm".
    static constexpr char CURRENT_TIME_PLACEHOLDER[] = "%t";
    // Designer default of the colour of the times in the maintenance texts.
    static constexpr engine::Color DEFAULT_TIME_TEXT_COLOR{0.0f, 1.0f, 0.53f, 1.0f};

    explicit ScreenManager(bool keepAcrossScenes = true);

    // True when the screen's diagonal (pixels over dpi, single precision) is at least
    // TABLET_MIN_DIAGONAL_INCHES.
    bool IsTablet() const;

    // Creates and fills a message popup (see the top of this file); null when no canvas
    // controller is loaded or the popup template cannot be made. By kind:
    //   Error: `message` unchanged (empty gives an empty popup).
    //   Connectivity: MESSAGE_CONNECTION_LOST.  Update: MESSAGE_OUTDATED (`message` ignored).
    //   Banned: `message` when not empty; else MESSAGE_BANNED_SUCCESS_PREFIX and the account's
    //     BannedUntil in local time, as "Friday, January 5, 2024 3:04 PM" (an ISO 8601 text; one
    //     without a zone is universal time), or MESSAGE_BANNED_DEFAULT when it is missing or does
    //     not parse.
    //   Maintenance: the game data's CustomMessageAfter with every "%t" replaced by the local
    //     time "HH:mm" when it is not empty; else MESSAGE_MAINTENANCE_RUNNING with the end, the
    //     clock time of Start (no zone conversion) plus Duration minutes, as "1/5/2024 11:30:00 AM"
    //     (nothing when Start is missing).
    //   None: CustomMessageBefore unchanged when it is not empty; else the planned text with
    //     Start as above (nothing when missing) and Duration as a whole number.
    // The times are coloured with the time colour as RRGGBB (channels rounded, alpha dropped).
    ErrorPopup* ShowPopup(PopupType popupType, const std::string& message = "");
    // The Error popup with the message, when a screen manager is up; none otherwise.
    static void ShowError(const std::string& message);

    // Queue a reward popup until the main menu is in front (see the top of this file).
    void ShowShopRewardPopup(const ShopReward& rewards);
    void ShowBattleArenaRewardPopup(const BattleArenaRewards& rewards);

    // The screen registered last by a canvas controller; null before the first and once it is
    // destroyed. Set only by that registration.
    BaseScreen* ActiveGameScreen() const { return _activeGameScreen.Get(); }
    void SetActiveGameScreen(BaseScreen* screen) { _activeGameScreen = screen; }

    // Designer set-up: the time colour and the templates of the popups.
    void SetTimeTextColor(engine::Color color) { _timeTextColor = color; }
    void SetErrorPopupTemplate(std::string name) { _errorPopupMobile = std::move(name); }
    void SetUserItemRewardPopupTemplate(std::string name) { _userItemRewardPopupMobile = std::move(name); }
    void SetBattleArenaRewardPopupTemplate(std::string name) {
        _battleArenaRewardPopupMobile = std::move(name);
    }

    // The text a popup of that kind shows, as ShowPopup fills it.
    std::string PopupText(PopupType popupType, const std::string& message) const;

protected:
    // Keeps the display from sleeping or dimming for inactivity.
    void Init() override;

private:
    static BaseCanvasController* FindCanvasController();
    engine::Routine ShowRewardWhenMainMenuIsActive(ShopReward shopReward);
    engine::Routine ShowRewardWhenMainMenuIsActive(BattleArenaRewards arenaRewards);
    // The template's popup under the first canvas controller; null when no controller is loaded
    // or the template gives nothing.
    engine::GameObject* CreateRewardPopup(const std::string& templateName);
    bool IsMainMenuActive() const;

    std::string BannedText(const std::string& message) const;
    std::string RunningMaintenanceText(const MaintenanceData& maintenance) const;
    std::string PlannedMaintenanceText(const MaintenanceData& maintenance) const;
    std::string TimeColorHex() const;

    engine::Color _timeTextColor = DEFAULT_TIME_TEXT_COLOR;
    std::string _errorPopupMobile;
    std::string _userItemRewardPopupMobile;
    std::string _battleArenaRewardPopupMobile;
    engine::Ref<BaseScreen> _activeGameScreen;
    // The uids of the arena rewards waiting for the main menu or shown.
    std::set<std::string> _arenaRewardsQueued;
};

}  // namespace vxc
