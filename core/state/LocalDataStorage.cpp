/*
 * Builds the client's shared state at start-up and takes it down again at sign-out. The
 * constructor makes the records that must exist before anything is loaded, and Init adds those
 * read from storage, then compares the stored version with the running one. ResetData lets the
 * sign-out handlers run against the old records before it deletes stored account data and swaps in
 * blank ones.
 */
#include "core/state/LocalDataStorage.h"

#include <exception>
#include <string>

#include "core/common/GlobalConstants.h"
#include "core/persistence/PrefsHandler.h"
#include "core/persistence/SecureStorage.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace vxc {

// Members hide the types of the same name inside the class, so those types need the vxc:: prefix.
LocalDataStorage::LocalDataStorage(bool keepAcrossScenes)
    : SceneSingleton(keepAcrossScenes),
      PlayerData(std::make_shared<vxc::PlayerData>()),
      GameData(std::make_shared<vxc::GameData>()),
      FirestoreData(std::make_shared<vxc::FirestoreData>()),
      EmailVerificationData(std::make_shared<vxc::EmailVerificationData>()) {}

void LocalDataStorage::Init() {
    CachedAPIData = std::make_shared<vxc::CachedAPIData>();
    UserSettingsData = std::make_shared<vxc::UserSettingsData>(vxc::UserSettingsData::LoadUserSettingsData());
    APIMockData = std::make_shared<vxc::APIMockData>(vxc::APIMockData::LoadAPIMockData());
    // Must follow the load and precede the first request: keys from earlier runs become TRUE,
    // while keys marked later in this run stay IN_PROGRESS.
    APIMockData->SetMockStates();
    APIMockData->PrintAllEndpoints();
    TutorialsCompleted = std::make_shared<vxc::TutorialsCompleted>();
    VersionData = std::make_shared<vxc::VersionData>(vxc::VersionData::LoadVersionData());
    EmailVerificationData->SetEmailVerificationData(vxc::EmailVerificationData::LoadEmailVerificationData());
    // Runs before the timer call, which takes the raw pointer; that pointer is null when the load
    // failed.
    LoadEmailVerCodeCooldownStorage();
    EmailVerificationData->TryCreateCooldownTimer(EmailVerCodeCooldownStorage.get());

    std::string running = engine::Application::Version();
    // With "1.2" stored and "1.3" running, the account record and e-mail go and "1.3" is saved, so
    // the next start of "1.3" skips this block.
    if (VersionData->VersionNumber != running) {
        PlayerOnboardData::DeletePlayerOnboardData();
        PlayerOnboardData::DeleteEmailData();
        VersionData->VersionNumber = running;
        VersionData->SaveVersionData();
    }
}

void LocalDataStorage::LoadEmailVerCodeCooldownStorage() {
    if (EmailVerCodeCooldownStorage) return;
    try {
        EmailVerCodeCooldownStorage = std::make_shared<const vxc::EmailVerCodeCooldownStorage>(
            vxc::EmailVerCodeCooldownStorage::Load());
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[LocalDataStorage] Init: ") + error.what());
    }
}

void LocalDataStorage::ResetWaitlistAndMatchData() {
    // Changed in place, so holders of this MatchData see the blank match.
    FirestoreData->GetMatchData()->SetMatchData(std::make_shared<MatchData>());
    FirestoreData->SetWaitlistData(std::make_shared<WaitlistData>());
    WaitlistData::DeleteWaitlistData();
}

void LocalDataStorage::ResetData() {
    try {
        OnSignOut.Invoke();
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[LocalDataStorage] ResetData: a sign-out handler threw: ") +
                                error.what());
    } catch (...) {
        engine::Debug::LogError("[LocalDataStorage] ResetData: a sign-out handler threw");
    }
    PlayerOnboardData::DeletePlayerOnboardData();
    PlayerOnboardData::DeleteEmailData();
    PlayerOnboardData::DeletePasswordData();
    // The last match's entry belongs to the account that signed out.
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::WAITLIST_KEY);
    // Null until Init has run.
    if (APIMockData) APIMockData->ClearMocks();
    PlayerData = std::make_shared<vxc::PlayerData>();
    GameData = std::make_shared<vxc::GameData>();
    FirestoreData = std::make_shared<vxc::FirestoreData>();
    CachedAPIData = std::make_shared<vxc::CachedAPIData>();
    // Signed out for good when this returns: the deletions are on disk.
    engine::PlayerPrefs::Flush();
    SecureStorage::Store().Flush();
}

}  // namespace vxc
