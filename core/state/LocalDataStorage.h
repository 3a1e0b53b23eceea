#pragma once
// LocalDataStorage: the root of the client state, kept across scenes. Every reader goes
// through Instance().
//
// PlayerData, GameData, FirestoreData and EmailVerificationData exist from construction;
// CachedAPIData, UserSettingsData, APIMockData, TutorialsCompleted and VersionData from Init.
// Records are shared: replacing one leaves holders of the old one with a stale but valid copy.
//
// Init (once): new caches and tutorial record; the stored settings, mock registry, version and
// e-mail verification state (restarting a running cooldown's timer); then the version check: when the stored
// version differs from Application::Version() (no stored version differs too), the stored account record and
// e-mail are deleted and the running version is stored. The password stays.
//
// ResetData (sign-out): raises OnSignOut first, while the old state is still in place, so the
// managers that run per account (match listeners, timers) stop; then deletes the stored account
// record, e-mail and password, clears the mock registry and replaces PlayerData, GameData,
// FirestoreData and CachedAPIData with new records. It raises no DataEvents event; everything
// else, stored or held, stays. A throwing sign-out handler is logged and the reset goes on.

#include <memory>

#include "core/flow/SceneSingleton.h"
#include "core/persistence/EmailVerCodeCooldownStorage.h"
#include "core/persistence/EmailVerificationData.h"
#include "core/persistence/UserSettingsData.h"
#include "core/persistence/VersionData.h"
#include "core/state/APIMockData.h"
#include "core/state/CachedAPIData.h"
#include "core/state/FirestoreData.h"
#include "core/state/GameData.h"
#include "core/state/PlayerData.h"
#include "core/state/TutorialsCompleted.h"
#include "engine/Event.h"

namespace vxc {

class LocalDataStorage final : public SceneSingleton<LocalDataStorage> {
public:
    // Sign-out hooks of the per-account managers. Subscribers unsubscribe when destroyed.
    static inline engine::Event<> OnSignOut;

    explicit LocalDataStorage(bool keepAcrossScenes = true);

    std::shared_ptr<vxc::PlayerData> PlayerData;
    std::shared_ptr<vxc::GameData> GameData;
    std::shared_ptr<vxc::FirestoreData> FirestoreData;
    std::shared_ptr<vxc::CachedAPIData> CachedAPIData;
    std::shared_ptr<vxc::UserSettingsData> UserSettingsData;
    std::shared_ptr<vxc::APIMockData> APIMockData;
    std::shared_ptr<vxc::TutorialsCompleted> TutorialsCompleted;
    std::shared_ptr<vxc::VersionData> VersionData;
    std::shared_ptr<vxc::EmailVerificationData> EmailVerificationData;
    // Designer-set; when unset at Init, read from its asset (an unreadable asset is logged and
    // leaves it null, which ends a stored cooldown at once).
    std::shared_ptr<const vxc::EmailVerCodeCooldownStorage> EmailVerCodeCooldownStorage;

    // Blanks the live match (its last id stays, so OnMatchDataChanged is raised when one was
    // known), sets a new blank waiting list (OnWaitlistDataChanged) and deletes its stored copy.
    void ResetWaitlistAndMatchData();
    // The sign-out reset; see the top of this file.
    void ResetData();

protected:
    void Init() override;

private:
    void LoadEmailVerCodeCooldownStorage();
};

}  // namespace vxc
