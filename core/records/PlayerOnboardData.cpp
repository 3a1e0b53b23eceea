/*
 * Holds the signed-in player's record in memory and splits its storage in two: the three tokens
 * and the password go to the secure store, the rest of the record and the email to the preference
 * store. Updating or clearing changes memory only, so a save or delete must follow for the stored
 * copy to match. Loading joins the two halves again, with the preference record deciding whether
 * there is anything to load.
 */
#include "core/records/PlayerOnboardData.h"

#include <stdexcept>

#include "core/common/GlobalConstants.h"
#include "core/persistence/PrefsHandler.h"
#include "core/persistence/SecureStorage.h"
#include "core/state/DataEvents.h"

namespace vxc {

using Keys = GlobalConstants::PrefKeyStorage;

void PlayerOnboardData::UpdateData(Text uid, Text name, std::optional<bool> onboarded, bool isEmailVerified,
                                   Text canApplyReferrer, std::optional<bool> seasonPassActive,
                                   std::optional<bool> isUltimate, std::optional<int> coins, Text isBanned,
                                   Text customBanMessage, Text bannedUntil, Text timestamp,
                                   bool hasAvailableShopItem, std::optional<int> availableReward,
                                   Text accessToken, Text refreshToken, Text firebaseToken) {
    // The event below hands out shared ownership, so the record must already be held by a
    // shared_ptr. Checking first means a throw leaves every field unchanged.
    auto self = weak_from_this().lock();
    if (!self) throw std::logic_error("[PlayerOnboardData] UpdateData: the record is not shared");
    // A token that is not passed keeps its old value, so a reply without tokens does not sign the
    // player out of the record. The fields after the tokens are replaced even by none.
    if (accessToken) _accessToken = std::move(accessToken);
    if (refreshToken) _refreshToken = std::move(refreshToken);
    if (firebaseToken) _firebaseToken = std::move(firebaseToken);
    _uid = std::move(uid);
    _name = std::move(name);
    _onboarded = onboarded;
    _isEmailVerified = isEmailVerified;
    _canApplyReferrer = std::move(canApplyReferrer);
    _seasonPassActive = seasonPassActive;
    _isUltimate = isUltimate;
    _coins = coins;
    _isBanned = std::move(isBanned);
    _customBanMessage = std::move(customBanMessage);
    _bannedUntil = std::move(bannedUntil);
    _timestamp = std::move(timestamp);
    _hasAvailableShopItem = hasAvailableShopItem;
    AvailableReward = availableReward;
    // Raised last, so that listeners see the whole new record and not a mix of old and new fields.
    DataEvents::OnPlayerOnboardedDataChangedInvoke(self);
}

// Empties the record in memory without raising the change event. The optional flags and numbers
// become false and 0, not none. Saving a cleared record also removes the stored tokens, since Keep
// drops a key that has no value.
void PlayerOnboardData::ClearData() {
    _accessToken.reset();
    _refreshToken.reset();
    _firebaseToken.reset();
    _uid.reset();
    _name.reset();
    _canApplyReferrer.reset();
    _isBanned.reset();
    _customBanMessage.reset();
    _bannedUntil.reset();
    _timestamp.reset();
    _isEmailVerified = false;
    _hasAvailableShopItem = false;
    _onboarded = false;
    _seasonPassActive = false;
    _isUltimate = false;
    _coins = 0;
    AvailableReward = 0;
}

void PlayerOnboardData::SavePlayerOnboardData(const PlayerOnboardData& playerOnboardData) {
    constexpr char CALLER[] = "[PlayerOnboardData] SavePlayerOnboardData";
    // Secrets first: a failure in between leaves the old record pointing at fresh tokens,
    // never a new record without them.
    SecureStorage::Keep(CALLER, ACCESS_TOKEN_KEY, playerOnboardData._accessToken);
    SecureStorage::Keep(CALLER, REFRESH_TOKEN_KEY, playerOnboardData._refreshToken);
    SecureStorage::Keep(CALLER, FIREBASE_TOKEN_KEY, playerOnboardData._firebaseToken);
    // The tokens are stripped from a copy, so the preference record carries none while the
    // caller's record keeps its own.
    PlayerOnboardData stored = playerOnboardData;
    stored._accessToken.reset();
    stored._refreshToken.reset();
    stored._firebaseToken.reset();
    PrefsHandler::SaveData(Keys::PLAYER_ONBOARD_KEY, stored);
}

PlayerOnboardData PlayerOnboardData::LoadPlayerOnboardData() {
    auto data = PrefsHandler::TryLoadData<PlayerOnboardData>(Keys::PLAYER_ONBOARD_KEY);
    // Without a preference record the secure store is not read, so tokens left there alone never
    // produce a half-filled player.
    if (!data) return PlayerOnboardData{};
    const auto& store = SecureStorage::Store();
    data->_accessToken = store.Get(ACCESS_TOKEN_KEY);
    data->_refreshToken = store.Get(REFRESH_TOKEN_KEY);
    data->_firebaseToken = store.Get(FIREBASE_TOKEN_KEY);
    // The move is spelled out because returning the content of an optional would otherwise copy
    // it.
    return std::move(*data);
}

void PlayerOnboardData::DeletePlayerOnboardData() {
    constexpr char CALLER[] = "[PlayerOnboardData] DeletePlayerOnboardData";
    // The record goes first: if the run ends before the tokens are removed, the next load finds no
    // record and ignores them.
    PrefsHandler::DeleteData(Keys::PLAYER_ONBOARD_KEY);
    SecureStorage::Keep(CALLER, ACCESS_TOKEN_KEY, std::nullopt);
    SecureStorage::Keep(CALLER, REFRESH_TOKEN_KEY, std::nullopt);
    SecureStorage::Keep(CALLER, FIREBASE_TOKEN_KEY, std::nullopt);
}

void PlayerOnboardData::SaveEmailData(const PlayerEmail& email) {
    PrefsHandler::SaveData(Keys::EMAIL_KEY, email);
}

PlayerEmail PlayerOnboardData::LoadEmailData() {
    return PrefsHandler::LoadData<PlayerEmail>(Keys::EMAIL_KEY);
}

void PlayerOnboardData::DeleteEmailData() { PrefsHandler::DeleteData(Keys::EMAIL_KEY); }

void PlayerOnboardData::SavePasswordData(const PlayerPassword& password) {
    SecureStorage::Keep("[PlayerOnboardData] SavePasswordData", Keys::PASSWORD_KEY, password.Password);
}

PlayerPassword PlayerOnboardData::LoadPasswordData() {
    return PlayerPassword{SecureStorage::Store().Get(Keys::PASSWORD_KEY)};
}

void PlayerOnboardData::DeletePasswordData() {
    SecureStorage::Keep("[PlayerOnboardData] DeletePasswordData", Keys::PASSWORD_KEY, std::nullopt);
}

}  // namespace vxc
