#pragma once
// The e-mail verification cooldown: codes sent since the last reset and whether a resend
// cooldown runs. So far it is held in memory only; storing it and restarting its timer come
// with the timers.

namespace vxc {

struct EmailVerificationData {
    int Attempts = 0;
    bool CooldownActive = false;

    // A new record until the stored form is read.
    static EmailVerificationData LoadEmailVerificationData() { return EmailVerificationData{}; }
    void SetEmailVerificationData(const EmailVerificationData& other) {
        Attempts = other.Attempts;
        CooldownActive = other.CooldownActive;
    }
    // Restarts a running cooldown after a restart; no timers exist yet, so nothing runs.
    void TryCreateCooldownTimer() {}
};

}  // namespace vxc
