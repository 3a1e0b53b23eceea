#pragma once
// The e-mail verification cooldown: codes sent since the last reset, whether a resend cooldown
// runs, and when the last code was sent. Stored under "EmailVerificationData" as
// {"Attempts", "CooldownActive", "CooldownStartTimeBinary", "CooldownStartTime"}.
//
// CooldownStartTimeBinary is the packed 64-bit date-time: bits 0-61 count 100 ns ticks since
// 0001-01-01T00:00:00, bits 62-63 hold the kind (1 = UTC; every value written here is UTC).
// CooldownStartTime is the same moment as a date-time, written as ISO 8601 text; reading
// either key sets the moment, the later one in the text last. A packed value outside the
// clock's range (about 1678 to 2262), the default 0 included, has no date-time: it is written
// as null, and a null read sets the packed value to 0.
//
// The cooldown timer is TimerManager's "EmailVerificationCodeCooldown".

#include <chrono>
#include <cstdint>
#include <optional>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

class EmailVerCodeCooldownStorage;

class EmailVerificationData {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    int Attempts = 0;
    bool CooldownActive = false;
    std::int64_t CooldownStartTimeBinary = 0;

    std::optional<TimePoint> GetCooldownStartTime() const;
    // Stores the moment packed as UTC; none stores 0.
    void SetCooldownStartTime(std::optional<TimePoint> time);

    // The stored record, or a new one.
    static EmailVerificationData LoadEmailVerificationData();
    void SaveEmailVerificationData() const;
    void DeleteEmailVerificationData() const;

    // Counts one sent code: Attempts + 1 (at most MAX_ATTEMPT_PENALTY), the start time now (the
    // device's UTC clock), the cooldown active. Stores nothing.
    void UpdateAttemptsData();
    // Attempts 0, cooldown off, stores the record, then removes the cooldown timer
    // "EmailVerificationCodeCooldown".
    void ResetAttemptsAndSaveData();
    // Copies Attempts, CooldownActive and the start time from the other record.
    void SetEmailVerificationData(const EmailVerificationData& other);
    void SetCooldown(bool cooldownActive);
    // After a restart: when a cooldown is active and its end (start + the penalty of Attempts in
    // `cooldowns`) is still ahead, starts the cooldown timer with the seconds left (rounded to
    // the nearest whole second, halves to even); otherwise turns the cooldown off and stores the
    // record. Without a table (null) the penalty counts as invalid, which ends the cooldown.
    void TryCreateCooldownTimer(const EmailVerCodeCooldownStorage* cooldowns);

    static constexpr auto Fields() {
        using namespace platform::json;
        using R = EmailVerificationData;
        return std::tuple{Field("Attempts", &R::Attempts), Field("CooldownActive", &R::CooldownActive),
                          Field("CooldownStartTimeBinary", &R::CooldownStartTimeBinary),
                          Property("CooldownStartTime", &R::GetCooldownStartTime, &R::SetCooldownStartTime)};
    }

private:
    static constexpr int MAX_ATTEMPT_PENALTY = 8;
};

}  // namespace vxc
