/*
 * Keeps the matchmaking reply in the preference store under one fixed key. Saving and deleting
 * need no instance, while loading refreshes the receiver as well as returning the record.
 */
#include "core/match/WaitlistData.h"

#include "core/common/GlobalConstants.h"
#include "core/match/FirestoreManager.h"
#include "core/persistence/PrefsHandler.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

void WaitlistData::SaveWaitlistData(const WaitlistData& waitlistData) {
    PrefsHandler::SaveData(GlobalConstants::PrefKeyStorage::WAITLIST_KEY, waitlistData);
}

WaitlistData WaitlistData::LoadWaitlistData() {
    auto stored = PrefsHandler::LoadData<WaitlistData>(GlobalConstants::PrefKeyStorage::WAITLIST_KEY);
    Match = stored.Match;
    return stored;
}

void WaitlistData::DeleteWaitlistData() {
    if (FirebaseSolution* solution = FirestoreManager::Instance()) {
        LocalDataStorage* storage = LocalDataStorage::Instance();
        const PlayerOnboardData* account =
            storage && storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData().get() : nullptr;
        // A missing storage, player record, account or UID becomes an empty id, and the call is
        // still made with it. With no solution published, only the stored copy is deleted.
        solution->UnsubscribeWaitlist(account ? account->UID().value_or("") : "");
    }
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::WAITLIST_KEY);
}

}  // namespace vxc
