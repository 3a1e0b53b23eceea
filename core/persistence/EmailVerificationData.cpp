/*
 * Tracks the resend cooldown: a sent code raises the attempt count and stamps the start time, and
 * after a restart the remaining wait is worked out from that stamp and the penalty table.
 * UpdateAttemptsData changes memory only, so SaveEmailVerificationData must follow for the change
 * to last, whereas the reset and the expiry path store the record themselves.
 */
#include "core/persistence/EmailVerificationData.h"

#include <cmath>
#include <limits>

#include "core/common/GlobalConstants.h"
#include "core/persistence/EmailVerCodeCooldownStorage.h"
#include "core/persistence/PrefsHandler.h"
#include "core/timers/TimerManager.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"

namespace vxc {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Keeps bits 0-61, so the kind in the top two bits never reaches the tick arithmetic.
constexpr std::int64_t TICKS_MASK = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::int64_t KIND_UTC = std::int64_t{1} << 62;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

// The clock's range in ticks from the Unix epoch.
constexpr std::int64_t MIN_TICKS =
    std::chrono::duration_cast<Ticks>(EmailVerificationData::TimePoint::min().time_since_epoch()).count() + 1;
// The cast truncates toward zero and one more tick comes off at each end, which leaves a margin
// when a tick count is converted back to the clock's own unit.
constexpr std::int64_t MAX_TICKS =
    std::chrono::duration_cast<Ticks>(EmailVerificationData::TimePoint::max().time_since_epoch()).count() - 1;

}  // namespace

std::optional<EmailVerificationData::TimePoint> EmailVerificationData::GetCooldownStartTime() const {
    // For example, a masked count of 621'355'968'010'000'000 leaves 10'000'000 ticks, one second
    // after the Unix epoch.
    const std::int64_t ticks = (CooldownStartTimeBinary & TICKS_MASK) - UNIX_EPOCH_TICKS;
    if ((CooldownStartTimeBinary & TICKS_MASK) == 0 || ticks < MIN_TICKS || ticks > MAX_TICKS)
        return std::nullopt;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Ticks(ticks)));
}

void EmailVerificationData::SetCooldownStartTime(std::optional<TimePoint> time) {
    if (!time) {
        CooldownStartTimeBinary = 0;
        return;
    }
    // Floor picks the earlier tick before 1970 too: -150 ns becomes -2 ticks, where a plain cast
    // would give -1.
    const auto ticks = std::chrono::floor<Ticks>(time->time_since_epoch()).count() + UNIX_EPOCH_TICKS;
    CooldownStartTimeBinary = (ticks & TICKS_MASK) | KIND_UTC;
}

EmailVerificationData EmailVerificationData::LoadEmailVerificationData() {
    return PrefsHandler::LoadData<EmailVerificationData>(
        GlobalConstants::PrefKeyStorage::EMAIL_VERIFICATION_DATA_KEY);
}

void EmailVerificationData::SaveEmailVerificationData() const {
    PrefsHandler::SaveData(GlobalConstants::PrefKeyStorage::EMAIL_VERIFICATION_DATA_KEY, *this);
}

void EmailVerificationData::DeleteEmailVerificationData() const {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::EMAIL_VERIFICATION_DATA_KEY);
}

void EmailVerificationData::UpdateAttemptsData() {
    // The guard prevents signed overflow when a stored count is already at the int maximum. The
    // cap below then holds the count at 8: 7 becomes 8, and 8 becomes 9 and then 8 again.
    if (Attempts < std::numeric_limits<int>::max()) Attempts += 1;
    SetCooldownStartTime(engine::DeviceClock::UtcNow());
    if (Attempts > MAX_ATTEMPT_PENALTY - 1) Attempts = MAX_ATTEMPT_PENALTY;
    CooldownActive = true;
}

void EmailVerificationData::ResetAttemptsAndSaveData() {
    Attempts = 0;
    CooldownActive = false;
    // The start time keeps its old value, which does no harm because TryCreateCooldownTimer
    // returns early while CooldownActive is false.
    SaveEmailVerificationData();
    // Without a manager there is no timer to remove.
    if (TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr) {
        timers->RemoveTimerById(TimerType::EmailVerificationCode,
                                GlobalConstants::TimerIDs::TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN);
    }
}

void EmailVerificationData::SetEmailVerificationData(const EmailVerificationData& other) {
    Attempts = other.Attempts;
    CooldownActive = other.CooldownActive;
    CooldownStartTimeBinary = other.CooldownStartTimeBinary;
}

void EmailVerificationData::SetCooldown(bool cooldownActive) { CooldownActive = cooldownActive; }

void EmailVerificationData::TryCreateCooldownTimer(const EmailVerCodeCooldownStorage* cooldowns) {
    if (!CooldownActive) return;
    // Stands for "no table" and fails the penalty check below, just as INVALID_PENALTY does.
    int penalty = -1;
    if (cooldowns != nullptr) {
        penalty = cooldowns->GetPenalty(Attempts);
    } else {
        engine::Debug::LogError("[EmailVerificationData] TryCreateCooldownTimer: no cooldown table");
    }
    const auto start = GetCooldownStartTime();
    const auto now = engine::DeviceClock::UtcNow();
    if (start && penalty >= 0) {
        const auto end = *start + std::chrono::seconds(penalty);
        if (end > now) {
            // With a penalty of 60 and 17.4 seconds gone, 42.6 are left and the timer gets 43.
            const float left = static_cast<float>(std::chrono::duration<double>(end - now).count());
            // A start time ahead of the device clock (the clock was set back) can leave more
            // than an int of seconds.
            const float rounded = std::nearbyint(left);
            // As a float the int maximum rounds up to 2147483648, so the test has to be >= to keep
            // that value out of the cast.
            const int seconds = rounded >= static_cast<float>(std::numeric_limits<int>::max())
                                    ? std::numeric_limits<int>::max()
                                    : static_cast<int>(rounded);
            if (TimerManager* timers = TimerManager::Instance())
                timers->CreateEmailVerificationCodeTimers(seconds);
            return;
        }
    }
    // Reached when the start time is absent, the penalty is negative or the end has passed.
    // Attempts is kept, so the next code sent continues the count.
    CooldownActive = false;
    SaveEmailVerificationData();
}

}  // namespace vxc
