/*
 * Counts requests for an e-mail code in stored data and turns the count into a cooldown timer. The
 * class holds no state: pages find the timer by its type and id, and the attempts live in
 * LocalDataStorage.
 */
#include "account/EmailCodeCooldown.h"

#include <cmath>

#include "core/common/GlobalConstants.h"
#include "core/common/Helpers.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"

namespace vxc {
namespace {

// Without the designer table, as for a missing entry: a cooldown that ends at its first check.
constexpr int NO_PENALTY_TABLE = -99;

}  // namespace

Timer* EmailCodeCooldown::CooldownTimer() {
    if (!TimerManager::Exist()) return nullptr;
    return TimerManager::Instance()->GetTimerById(
        TimerType::EmailVerificationCode,
        GlobalConstants::TimerIDs::TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN);
}

void EmailCodeCooldown::AddCodeSendPenalty() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->EmailVerificationData) return;
    EmailVerificationData& data = *storage->EmailVerificationData;
    // Reloading first makes the count continue from the saved one. The penalty is looked up after
    // the increase, so two stored attempts ask for the penalty of the third.
    data.SetEmailVerificationData(EmailVerificationData::LoadEmailVerificationData());
    data.UpdateAttemptsData();
    data.SaveEmailVerificationData();
    const int seconds = storage->EmailVerCodeCooldownStorage
                            ? storage->EmailVerCodeCooldownStorage->GetPenalty(data.Attempts)
                            : NO_PENALTY_TABLE;
    if (!CooldownTimer()) TimerManager::Instance()->CreateEmailVerificationCodeTimers(seconds);
}

std::string EmailCodeCooldown::Text(float secondsLeft) {
    // Rounding comes before the cast, which alone would cut 59.7 down to 59 instead of giving 60.
    return std::string(COOLDOWN_TEXT) + Helpers::FormatTime(static_cast<int>(std::nearbyint(secondsLeft)));
}

}  // namespace vxc
