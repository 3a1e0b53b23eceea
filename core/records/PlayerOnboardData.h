#pragma once
// PlayerOnboardData: the signed-in player's account record, as the server returns it on every
// sign-in (its JSON keys are the server's).
// Every member is written, empty ones as null; absent keys keep the constructed values (texts
// none, optional values without a value, bools false). Members are read-only outside the record,
// except AvailableReward.
//
// Stored copies:
// - The record under "PlayerOnboardData", with its three tokens (access, refresh, cloud) written
//   as null there; the tokens live in the protected credential store under ACCESS_TOKEN_KEY,
//   REFRESH_TOKEN_KEY and FIREBASE_TOKEN_KEY. LoadPlayerOnboardData assembles the record from
//   both; a record without a token removes the kept one.
// - The typed e-mail under "Email" (PlayerEmail), the typed password in the credential store
//   under "Password" (PlayerPassword).
// Deleting an absent entry does nothing. These operations do not use a record of their own, so
// they are static. Tokens and the password never reach the log.

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "core/persistence/PlayerEmail.h"
#include "core/persistence/PlayerPassword.h"
#include "platform/json/Field.h"

namespace vxc {

class PlayerOnboardData : public std::enable_shared_from_this<PlayerOnboardData> {
public:
    using Text = std::optional<std::string>;

    static constexpr char ACCESS_TOKEN_KEY[] = "PlayerOnboardData.AccessToken";
    static constexpr char REFRESH_TOKEN_KEY[] = "PlayerOnboardData.RefreshToken";
    static constexpr char FIREBASE_TOKEN_KEY[] = "PlayerOnboardData.FirebaseToken";

    bool IsEmailVerified() const { return _isEmailVerified; }
    // The bearer token of every server request.
    const Text& AccessToken() const { return _accessToken; }
    const Text& RefreshToken() const { return _refreshToken; }
    // "true" while the player may still enter a referrer code.
    const Text& CanApplyReferrer() const { return _canApplyReferrer; }
    // The cloud document database's custom sign-in token.
    const Text& FirebaseToken() const { return _firebaseToken; }
    const Text& UID() const { return _uid; }
    const Text& Name() const { return _name; }
    const std::optional<bool>& Onboarded() const { return _onboarded; }
    const std::optional<bool>& SeasonPassActive() const { return _seasonPassActive; }
    const std::optional<bool>& IsUltimate() const { return _isUltimate; }
    const std::optional<int>& Coins() const { return _coins; }
    // "true" while the account is banned.
    const Text& IsBanned() const { return _isBanned; }
    const Text& CustomBanMessage() const { return _customBanMessage; }
    const Text& BannedUntil() const { return _bannedUntil; }
    const Text& Timestamp() const { return _timestamp; }
    std::optional<int> AvailableReward;
    bool HasAvailableShopItem() const { return _hasAvailableShopItem; }

    // Replaces every member with its argument, none included, except the three tokens, each of
    // which is replaced only when given. Then raises DataEvents.OnPlayerOnboardedDataChanged
    // with this record. The record must be held by a std::shared_ptr (as PlayerData holds it);
    // otherwise throws std::logic_error and changes nothing.
    void UpdateData(Text uid, Text name, std::optional<bool> onboarded, bool isEmailVerified,
                    Text canApplyReferrer, std::optional<bool> seasonPassActive,
                    std::optional<bool> isUltimate, std::optional<int> coins, Text isBanned,
                    Text customBanMessage, Text bannedUntil, Text timestamp, bool hasAvailableShopItem,
                    std::optional<int> availableReward, Text accessToken, Text refreshToken,
                    Text firebaseToken);
    // These four raise nothing and store nothing.
    void UpdateCoins(std::optional<int> coins) { _coins = coins; }
    void UpdateOnboardStatus(bool onboarded) { _onboarded = onboarded; }
    void UpdateUsername(std::string name) { _name = std::move(name); }
    // Texts to none, the two bools false, the three optional bools to false, coins and reward 0.
    void ClearData();

    static void SavePlayerOnboardData(const PlayerOnboardData& playerOnboardData);
    // The stored record, or a new empty one when the key is absent or cannot be read.
    static PlayerOnboardData LoadPlayerOnboardData();
    // Deletes the stored record and its kept tokens.
    static void DeletePlayerOnboardData();

    static void SaveEmailData(const PlayerEmail& email);
    static PlayerEmail LoadEmailData();
    static void DeleteEmailData();
    // Keeps the password in the credential store; a record without one removes the kept one.
    static void SavePasswordData(const PlayerPassword& password);
    // The kept password, or a record without one.
    static PlayerPassword LoadPasswordData();
    static void DeletePasswordData();

    static constexpr auto Fields() {
        using platform::json::Field;
        using R = PlayerOnboardData;
        return std::tuple{Field("is_email_verified", &R::_isEmailVerified),
                          Field("access", &R::_accessToken),
                          Field("refresh", &R::_refreshToken),
                          Field("can_apply_referrer", &R::_canApplyReferrer),
                          Field("firebase_token", &R::_firebaseToken),
                          Field("uid", &R::_uid),
                          Field("name", &R::_name),
                          Field("onboarded", &R::_onboarded),
                          Field("season_pass_active", &R::_seasonPassActive),
                          Field("is_ultimate", &R::_isUltimate),
                          Field("coins", &R::_coins),
                          Field("is_banned", &R::_isBanned),
                          Field("ban_custom_message", &R::_customBanMessage),
                          Field("banned_until", &R::_bannedUntil),
                          Field("timestamp", &R::_timestamp),
                          Field("available_reward", &R::AvailableReward),
                          Field("has_available_shop_item", &R::_hasAvailableShopItem)};
    }

private:
    bool _isEmailVerified = false;
    Text _accessToken;
    Text _refreshToken;
    Text _canApplyReferrer;
    Text _firebaseToken;
    Text _uid;
    Text _name;
    std::optional<bool> _onboarded;
    std::optional<bool> _seasonPassActive;
    std::optional<bool> _isUltimate;
    std::optional<int> _coins;
    Text _isBanned;
    Text _customBanMessage;
    Text _bannedUntil;
    Text _timestamp;
    bool _hasAvailableShopItem = false;
};

}  // namespace vxc
