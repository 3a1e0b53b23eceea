/*
 * Builds message popups and reward popups under whichever canvas controller is found at that
 * moment. For a message, ShowPopup instantiates the template and PopupText picks the text from the
 * caller's message, the constants or the data held by LocalDataStorage. For a reward, a coroutine
 * waits on the active screen that the canvas controllers register, then creates the popup. Arena
 * rewards also share a set of uids, which the public method fills and the coroutine empties once
 * the popup is gone. The free functions at the top format dates by hand, so the result does not
 * depend on the C locale.
 */
#include "core/screens/ScreenManager.h"

#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

#include "core/common/TimeUtils.h"
#include "core/screens/BaseCanvasController.h"
#include "core/screens/BaseScreen.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/IBattleArenaRewardPopup.h"
#include "core/screens/UserItemRewardPopup.h"
#include "core/state/LocalDataStorage.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Templates.h"
#include "platform/json/DateTime.h"

namespace vxc {
namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = std::chrono::sys_time<Seconds>;

// Starts at Sunday because it is indexed by the weekday's C encoding, in which Sunday is 0.
constexpr std::array<const char*, 7> WEEKDAYS = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> MONTHS = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};

// The fields of a wall-clock moment (the time point's own fields, no zone applied).
struct WallClock {
    date::year_month_day day;
    date::weekday weekday;
    int hour;
    int minute;
    int second;
};

WallClock FieldsOf(SysSeconds moment) {
    // Flooring, unlike truncation, keeps the time of day from going negative for moments before
    // 1970, so the hour stays within 0 to 23.
    auto dayPoint = date::floor<date::days>(moment);
    date::hh_mm_ss<Seconds> time(moment - dayPoint);
    return {date::year_month_day(dayPoint), date::weekday(dayPoint), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

// Hours 0 and 12 both show as 12, and 13 shows as 1; AmPm tells midnight from noon.
int Hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }
const char* AmPm(int hour) { return hour < 12 ? "AM" : "PM"; }

// en-US general form, short date and long time: "1/5/2024 3:04:05 PM".
std::string FormatGeneral(SysSeconds moment) {
    WallClock c = FieldsOf(moment);
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", static_cast<unsigned>(c.day.month()),
                       static_cast<unsigned>(c.day.day()), static_cast<int>(c.day.year()), Hour12(c.hour),
                       c.minute, c.second, AmPm(c.hour));
}

// en-US "f", long date and short time: "Friday, January 5, 2024 3:04 PM".
std::string FormatFullShortTime(SysSeconds moment) {
    WallClock c = FieldsOf(moment);
    // Months count from 1 while the array counts from 0, hence the subtraction.
    return fmt::format("{}, {} {}, {} {}:{:02} {}", WEEKDAYS[c.weekday.c_encoding()],
                       MONTHS[static_cast<unsigned>(c.day.month()) - 1], static_cast<unsigned>(c.day.day()),
                       static_cast<int>(c.day.year()), Hour12(c.hour), c.minute, AmPm(c.hour));
}

// The device-local wall clock of a UTC moment.
SysSeconds ToLocal(std::chrono::system_clock::time_point utc) {
    // The offset is asked for the given moment and not for now, so a date on the other side of a
    // daylight saving change can get its own offset. The result is a shifted time point meant for
    // display, no longer a true UTC moment.
    return date::floor<Seconds>(utc) + engine::DeviceClock::LocalUtcOffset(utc);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Returns a reference, to the stored data or to a shared empty object when a link of the chain is
// missing, so the text builders need no null checks. PopupText uses it at once and does not keep
// it.
const MaintenanceData& CurrentMaintenanceData() {
    static const MaintenanceData EMPTY;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->GameData || !storage->GameData->GetMaintenanceData()) return EMPTY;
    return *storage->GameData->GetMaintenanceData();
}

}  // namespace

ScreenManager::ScreenManager(bool keepAcrossScenes)
    : SceneSingleton(keepAcrossScenes),
      _errorPopupMobile(ErrorPopup::TEMPLATE_NAME),
      _userItemRewardPopupMobile(UserItemRewardPopup::TEMPLATE_NAME),
      _battleArenaRewardPopupMobile(BATTLE_ARENA_REWARD_POPUP) {}

bool ScreenManager::IsTablet() const {
    float dpi = engine::Screen::Dpi();
    // Dividing by a density of zero would give an infinite diagonal and make the device a tablet.
    // For example, 1920 by 1200 pixels at 320 dpi is 6 by 3.75 inches, a diagonal of about 7.07,
    // which counts as a tablet.
    if (dpi == 0.0f) dpi = DEFAULT_DPI;
    float width = static_cast<float>(engine::Screen::Width()) / dpi;
    float height = static_cast<float>(engine::Screen::Height()) / dpi;
    float diagonal = std::sqrt(width * width + height * height);
    return diagonal >= TABLET_MIN_DIAGONAL_INCHES;
}

void ScreenManager::Init() { engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP); }

BaseCanvasController* ScreenManager::FindCanvasController() {
    return engine::GameObject::FindFirstObjectByType<BaseCanvasController>();
}

ErrorPopup* ScreenManager::ShowPopup(PopupType popupType, const std::string& message) {
    BaseCanvasController* controller = FindCanvasController();
    if (!controller) return nullptr;
    engine::GameObject* object =
        engine::Templates::Instantiate(_errorPopupMobile, &controller->SpawnTransform());
    if (!object) return nullptr;
    auto* popup = object->GetComponent<ErrorPopup>();
    if (!popup) {
        engine::Debug::LogError("[ScreenManager] ShowPopup: the template '" + _errorPopupMobile +
                                "' holds no ErrorPopup");
        engine::Object::Destroy(object);
        return nullptr;
    }
    // CancelAutoHide withdraws a close that is already scheduled and leaves the popup's auto-hide
    // setting alone, so it has to follow the instantiation.
    if (popupType != PopupType::Error) popup->CancelAutoHide();
    popup->Init(PopupText(popupType, message));
    return popup;
}

// Static, so callers need no manager at hand; without an instance the message is dropped.
void ScreenManager::ShowError(const std::string& message) {
    if (ScreenManager* screens = Instance()) screens->ShowPopup(PopupType::Error, message);
}

std::string ScreenManager::PopupText(PopupType popupType, const std::string& message) const {
    switch (popupType) {
        case PopupType::Connectivity:
            return MESSAGE_CONNECTION_LOST;
        case PopupType::Update:
            return MESSAGE_OUTDATED;
        case PopupType::Banned:
            return BannedText(message);
        case PopupType::Maintenance:
            return RunningMaintenanceText(CurrentMaintenanceData());
        // The zero value is a real kind with its own text, not a request for no popup.
        case PopupType::None:
            return PlannedMaintenanceText(CurrentMaintenanceData());
        case PopupType::Error:
        default:
            return message;
    }
}

std::string ScreenManager::BannedText(const std::string& message) const {
    if (!message.empty()) return message;
    std::optional<std::string> bannedUntil;
    // Each link may be null before the account data has arrived; a gap leaves bannedUntil empty
    // and leads to the default text.
    if (LocalDataStorage* storage = LocalDataStorage::Instance();
        storage && storage->PlayerData && storage->PlayerData->GetPlayerOnboardData()) {
        bannedUntil = storage->PlayerData->GetPlayerOnboardData()->BannedUntil();
    }
    if (!bannedUntil) return MESSAGE_BANNED_DEFAULT;
    auto until = platform::json::ParseDateTime(*bannedUntil);
    if (!until) return MESSAGE_BANNED_DEFAULT;
    return MESSAGE_BANNED_SUCCESS_PREFIX + FormatFullShortTime(ToLocal(*until));
}

std::string ScreenManager::RunningMaintenanceText(const MaintenanceData& maintenance) const {
    if (!maintenance.CustomMessageAfter.empty()) {
        WallClock local = FieldsOf(ToLocal(engine::DeviceClock::UtcNow()));
        std::string now = fmt::format("{:02}:{:02}", local.hour, local.minute);
        return ReplaceAll(maintenance.CustomMessageAfter, CURRENT_TIME_PLACEHOLDER, now);
    }
    // The start's device-local clock time: as written when it names no zone.
    std::string end;
    if (maintenance.Start) {
        // The minutes are added to the full date, so the day can roll over: a start of 1/5/2024
        // 11:45:00 PM with a duration of 30 gives 1/6/2024 12:15:00 AM.
        end = FormatGeneral(date::floor<Seconds>(TimeUtils::LocalClock(*maintenance.Start)) +
                            std::chrono::minutes(maintenance.Duration));
    }
    return fmt::format(MESSAGE_MAINTENANCE_RUNNING, TimeColorHex(), end);
}

std::string ScreenManager::PlannedMaintenanceText(const MaintenanceData& maintenance) const {
    if (!maintenance.CustomMessageBefore.empty()) return maintenance.CustomMessageBefore;
    std::string color = TimeColorHex();
    std::string start = maintenance.Start
                            ? FormatGeneral(date::floor<Seconds>(TimeUtils::LocalClock(*maintenance.Start)))
                            : "";
    // The parentheses build a std::string first, since two character arrays cannot be added. The
    // time colour's tag sits inside the colour tag that the surrounding pieces open and close.
    return MESSAGE_MAINTENANCE_PLANNED_START + ("<color=#" + color + ">" + start + "</color>") +
           MESSAGE_MAINTENANCE_PLANNED_MIDDLE +
           fmt::format(MESSAGE_MAINTENANCE_PLANNED_DURATION, color, maintenance.Duration) +
           MESSAGE_MAINTENANCE_PLANNED_END;
}

std::string ScreenManager::TimeColorHex() const {
    auto channel = [](float value) {
        // Written as a negated comparison so that NaN also gives 0 and does not reach lround. The
        // default colour 0, 1, 0.53 becomes 00FF87, as 0.53 times 255 rounds to 135.
        if (!(value > 0.0f)) return 0;
        return static_cast<int>(std::lround(std::min(value, 1.0f) * 255.0f));
    };
    return fmt::format("{:02X}{:02X}{:02X}", channel(_timeTextColor.r), channel(_timeTextColor.g),
                       channel(_timeTextColor.b));
}

void ScreenManager::ShowShopRewardPopup(const ShopReward& rewards) {
    StartCoroutine(ShowRewardWhenMainMenuIsActive(rewards));
}

void ScreenManager::ShowBattleArenaRewardPopup(const BattleArenaRewards& rewards) {
    // A failed insert means this uid is already waiting or shown. A reward without a uid skips the
    // check, so each such call starts its own coroutine.
    if (!rewards.UID.empty() && !_arenaRewardsQueued.insert(rewards.UID).second) return;
    StartCoroutine(ShowRewardWhenMainMenuIsActive(rewards));
}

bool ScreenManager::IsMainMenuActive() const {
    const BaseScreen* active = ActiveGameScreen();
    return active != nullptr && active->GameScreenType == GameScreenType::MainMenu;
}

engine::GameObject* ScreenManager::CreateRewardPopup(const std::string& templateName) {
    BaseCanvasController* controller = FindCanvasController();
    if (!controller) return nullptr;
    return engine::Templates::Instantiate(templateName, &controller->SpawnTransform());
}

// The reward is taken by value because the coroutine outlives the call: the reference given to
// ShowShopRewardPopup may be gone by the time the main menu opens.
engine::Routine ScreenManager::ShowRewardWhenMainMenuIsActive(ShopReward shopReward) {
    co_await engine::WaitUntil([this] { return IsMainMenuActive(); });
    if (engine::GameObject* object = CreateRewardPopup(_userItemRewardPopupMobile)) {
        if (auto* popup = object->GetComponent<UserItemRewardPopup>()) popup->Init(shopReward);
    }
}

engine::Routine ScreenManager::ShowRewardWhenMainMenuIsActive(BattleArenaRewards arenaRewards) {
    co_await engine::WaitUntil([this] { return IsMainMenuActive(); });
    // Stays empty when no popup could be created. The wait below then ends at once and the uid is
    // released, so a later call can queue the reward again.
    engine::Ref<engine::GameObject> shown;
    if (engine::GameObject* object = CreateRewardPopup(_battleArenaRewardPopupMobile)) {
        shown = engine::Ref<engine::GameObject>(object);
        if (auto* popup = object->GetComponent<IBattleArenaRewardPopup>()) popup->Init(arenaRewards);
    }
    // Held until the popup is gone: a reward closed unacknowledged may be shown again later.
    // Named, not a temporary of the awaited expression: the compiler mishandles those.
    const std::function<bool()> gone = [shown] {
        engine::GameObject* object = shown.Get();
        // A popup may close by being deactivated instead of destroyed, so an inactive object
        // counts as gone too. The reference, not a raw pointer, is captured because the object can
        // be destroyed between two checks.
        return !object || object->IsDestroyRequested() || !object->activeInHierarchy();
    };
    co_await engine::WaitUntil(gone);
    // Must come after the wait: released earlier, the same reward could open a second popup over
    // the first. For an empty uid this removes nothing, as none was inserted.
    _arenaRewardsQueued.erase(arenaRewards.UID);
}

}  // namespace vxc
