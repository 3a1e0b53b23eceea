#pragma once
// The shared vocabulary of the game: enumerations of game concepts and the fixed texts and keys,
// grouped by concern. Designer assets store enumeration members by number, so every member
// keeps its number for good.
//
// Texts are `constexpr char[]`: they convert to std::string, std::string_view and const char*
// wherever one is expected, and compare by content against std::string and std::string_view.
//
// The enumerations that travel as text declare their names or wire texts below the class, for
// the JSON mapping (platform/json/EnumTable.h): CombatActionType and BoonType by member name
// (EnumRule::Camel), TransactionType and Region by their exact wire texts (EnumRule::Text).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/json/EnumTable.h"

namespace vxc {

class GlobalConstants final {
public:
    GlobalConstants() = delete;

    enum class AlienRarity : std::int32_t {
        NONE = 0,
        COMMON = 1,
        UNCOMMON = 2,
        RARE = 3,
        EPIC = 4,
        LEGENDARY = 5,
        MYTHIC = 6,
    };

    // The species.
    enum class Alien : std::int32_t {
        YOMAMMA = 0,
        MARINIAC = 1,
        HYDROPHANT = 2,
        GATEAR = 3,
        HOVEYE = 4,
        CARNALGAE = 5,
        VIXENTRIA = 6,
        GOTGAARI = 7,
        SCRAT = 8,
        ZAPTAIL = 9,
        TICTICK = 10,
        CRICKET = 11,
        RICINOX = 12,
        VOSTMA = 13,
        SHROOM = 14,
        FLASHER = 15,
        KAPPID = 16,
        CHIRCHIP = 17,
        GRUNT = 18,
        HYDEEK = 19,
        BLOBBY = 20,
        TERRORPHIN = 21,
    };

    // The player's choice in a combat turn. Written as "first", "second", "special", "defense".
    enum class CombatActionType : std::int32_t {
        FIRST = 0,
        SECOND = 1,
        SPECIAL = 2,
        DEFENSE = 3,
    };

    enum class BoonType : std::int32_t {
        DAMAGE = 0,
        DOUBLE_ATTACK = 1,
        REDUCE_RESISTANCE = 2,
        RESISTANCE = 3,
        HEAL = 4,
        HEALTH = 5,
        RESET_COOLDOWNS = 6,
        DEFENCE_HEALS = 7,
    };

    // The kind of a payment. Its wire texts ("alien_revive", ..., "coins_pack") are read
    // exactly, letter case included.
    enum class TransactionType : std::int32_t {
        TX_TYPE_ALIEN_REVIVE = 0,
        TX_TYPE_INCUBATOR_SLOT = 1,
        TX_TYPE_EGG_BOOST_TIME = 2,
        TX_TYPE_EGG_BOOST_CHANCE_COMMON = 3,
        TX_TYPE_EGG_BOOST_CHANCE_UNCOMMON = 4,
        TX_TYPE_EGG_BOOST_CHANCE_RARE = 5,
        TX_TYPE_EGG_BOOST_CHANCE_EPIC = 6,
        TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY = 7,
        TX_TYPE_EGG_BOOST_CHANCE_MYTHIC = 8,
        TX_TYPE_SEASON_PASS = 9,
        TX_TYPE_SHOP_ITEM = 10,
        TX_TYPE_COINS_PACK = 11,
    };

    // The betting state shown for one side of a match.
    enum class BetStateTypes : std::int32_t {
        Disabled = 0,
        Thinking = 1,
        Agree = 2,
        Disagree = 3,
    };

    // Travels as "AFRICA", ..., "NORTH AMERICA", "SOUTH AMERICA" (see RegionConverter).
    enum class Region : std::int32_t {
        AFRICA = 0,
        ANTARCTICA = 1,
        ASIA = 2,
        AUSTRALIA = 3,
        EUROPE = 4,
        NORTH_AMERICA = 5,
        SOUTH_AMERICA = 6,
    };

    enum class GameMode : std::int32_t {
        BattleArena = 0,
        OpenUniverse = 1,
    };

    // Why a combat ended; selects the texts of the exit popup.
    enum class ExitCombatPopupReason : std::int32_t {
        CHALLENGER_SURRENDERED = 0,
        OPPONENT_SURRENDERED = 1,
        CHALLENGER_FAILED_ACCEPT = 2,
        OPPONENT_FAILED_ACCEPT = 3,
        CHALLENGER_WON = 4,
        OPPONENT_WON = 5,
    };

    // Privilege of a staff member.
    enum class UserType : std::int32_t {
        Staff = 0,
    };

    struct Suffix {
        // Written right after a purchase count: a count of 3 shows as "3X".
        static constexpr char AMOUNT_SUFFIX[] = "X";
        static constexpr char FREE_SUFFIX[] = "FREE";
        static constexpr char EGG_SUFFIX[] = "EGG";
        // Written right after a price in the token.
        static constexpr char GLIMB_PRICE_SUFFIX[] = "$ GLIMB";
        // The unit that the coin packs sell.
        static constexpr char GLIMB_X_PRICE_SUFFIX[] = "GLIMB-X";
        static constexpr char KWLT_PRICE_SUFFIX[] = "KWLT";
    };

    // Store product ids of the coin packs, smallest first, and their display names.
    class CurrencyBoxNames {
    public:
        static constexpr char GLIMB_BOX_50_X[] = "currency_pack_60";
        static constexpr char GLIMB_BOX_200_X[] = "currency_pack_260";
        static constexpr char GLIMB_BOX_1000_X[] = "currency_pack_1110";
        static constexpr char GLIMB_BOX_2000_X[] = "currency_pack_2220";
        static constexpr char GLIMB_BOX_5000_X[] = "currency_pack_5440";

        // Product id to display name; built on first use and never changed.
        static const std::map<std::string, std::string, std::less<>>& GlimbBoxNames();
        // The display name of a product id, or the empty text for an unknown id.
        static std::string GetGlimbBoxNameById(std::string_view id);
    };

    struct StoreSettings {
        // Title of the coin-pack section of the shop.
        static constexpr char CURRENCY_STORE_NAME[] = "Currency Packs";
        // Common beginning of the coin-pack product ids.
        static constexpr char CURRENCY_PACK_BASE[] = "currency_pack";
    };

    struct AuthSettings {
        // Path word of the Twitter sign-in callback and its query keys.
        static constexpr char TWITTER_CALLBACK[] = "twitter-callback";
        static constexpr char TWITTER_AUTH_TOKEN_KEY[] = "oauth_token";
        static constexpr char TWITTER_AUTH_VERIFIER_KEY[] = "oauth_verifier";
        // Path word of the Telegram sign-in redirect page, and the marker before the Base64
        // sign-in result in its URL.
        static constexpr char TELEGRAM_CALLBACK[] = "telegram-callback";
        static constexpr char TELEGRAM_AUTH_RESULT_KEY[] = "#tgAuthResult=";
    };

    struct ApplicationDeepLinkSettings {
        // Host word of the app's deep links.
        static constexpr char DEEP_LINK_NAME[] = "mylink";
    };

    struct FirestoreCollections {
        static constexpr char COLLECTION_MATCHES[] = "matches";
    };

    struct IconStorage {
        // Key suffixes of egg sprites and of the fight sprites of aliens.
        static constexpr char EGG_STORAGE_SUFFIX[] = "_egg";
        static constexpr char ALIEN_FIGHT_STORAGE_SUFFIX[] = "_fight";
    };

    struct AnimationTriggerKeys {
        static constexpr char ANIMATION_TRIGGER_PRE_ATTACK[] = "PreAttack";
        static constexpr char ANIMATION_TRIGGER_ATTACK[] = "Attack";
        static constexpr char ANIMATION_TRIGGER_POST_ATTACK[] = "PostAttack";
        static constexpr char ANIMATION_TRIGGER_TASK_COMPLETED[] = "TaskCompleted";
    };

    // Keys of the preference store. The password is kept in the protected credential store
    // under PASSWORD_KEY, never in the preference store.
    struct PrefKeyStorage {
        static constexpr char PLAYER_ONBOARD_KEY[] = "PlayerOnboardData";
        static constexpr char EMAIL_KEY[] = "Email";
        static constexpr char PASSWORD_KEY[] = "Password";
        static constexpr char WAITLIST_KEY[] = "WaitlistData";
        static constexpr char BATTLE_ARENA_MODE_KEY[] = "BattleArenaModeData";
        static constexpr char USER_SETTINGS_KEY[] = "UserSettings";
        static constexpr char API_MOCK_DATA_KEY[] = "APIMockData";
        // Reserved: nothing is stored under it.
        static constexpr char TUTORIALS_COMPLETED_KEY[] = "TutorialsCompleted";
        static constexpr char VERSION_DATA_KEY[] = "VersionData";
        static constexpr char EMAIL_VERIFICATION_DATA_KEY[] = "EmailVerificationData";
        static constexpr char REFRESH_TOKEN_KEY[] = "RefreshTokenData";
    };

    // Ids of the named timers (compared exactly, letter case included).
    struct TimerIDs {
        static constexpr char TIMER_ID_MAINTENANCE_START[] = "MaintenanceStart";
        static constexpr char TIMER_ID_MAINTENANCE_END[] = "MaintenanceEnd";
        static constexpr char TIMER_ID_DAILY_TASK[] = "DailyTasks";
        static constexpr char TIMER_ID_BATTLE_ARENA_SEASON_START[] = "BattleArenaSeasonStart";
        static constexpr char TIMER_ID_BATTLE_ARENA_SEASON_END[] = "BattleArenaSeasonEnd";
        static constexpr char TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN[] = "EmailVerificationCodeCooldown";
    };
};

constexpr auto EnumMembers(GlobalConstants::CombatActionType) {
    using enum GlobalConstants::CombatActionType;
    return platform::json::EnumTable<GlobalConstants::CombatActionType>(
        {{FIRST, "FIRST"}, {SECOND, "SECOND"}, {SPECIAL, "SPECIAL"}, {DEFENSE, "DEFENSE"}});
}

constexpr auto EnumMembers(GlobalConstants::BoonType) {
    using enum GlobalConstants::BoonType;
    return platform::json::EnumTable<GlobalConstants::BoonType>({{DAMAGE, "DAMAGE"},
                                                                 {DOUBLE_ATTACK, "DOUBLE_ATTACK"},
                                                                 {REDUCE_RESISTANCE, "REDUCE_RESISTANCE"},
                                                                 {RESISTANCE, "RESISTANCE"},
                                                                 {HEAL, "HEAL"},
                                                                 {HEALTH, "HEALTH"},
                                                                 {RESET_COOLDOWNS, "RESET_COOLDOWNS"},
                                                                 {DEFENCE_HEALS, "DEFENCE_HEALS"}});
}

constexpr auto EnumTexts(GlobalConstants::TransactionType) {
    using enum GlobalConstants::TransactionType;
    return platform::json::EnumTable<GlobalConstants::TransactionType>({
        {TX_TYPE_ALIEN_REVIVE, "alien_revive"},
        {TX_TYPE_INCUBATOR_SLOT, "incubator_slot"},
        {TX_TYPE_EGG_BOOST_TIME, "egg_boost_time"},
        {TX_TYPE_EGG_BOOST_CHANCE_COMMON, "egg_boost_chance_common"},
        {TX_TYPE_EGG_BOOST_CHANCE_UNCOMMON, "egg_boost_chance_uncommon"},
        {TX_TYPE_EGG_BOOST_CHANCE_RARE, "egg_boost_chance_rare"},
        {TX_TYPE_EGG_BOOST_CHANCE_EPIC, "egg_boost_chance_epic"},
        {TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY, "egg_boost_chance_legendary"},
        {TX_TYPE_EGG_BOOST_CHANCE_MYTHIC, "egg_boost_chance_mythic"},
        {TX_TYPE_SEASON_PASS, "season_pass"},
        {TX_TYPE_SHOP_ITEM, "shop_item"},
        {TX_TYPE_COINS_PACK, "coins_pack"},
    });
}

// In the enumeration's order, which is the order of the onboarding region list.
constexpr auto EnumTexts(GlobalConstants::Region) {
    using enum GlobalConstants::Region;
    return platform::json::EnumTable<GlobalConstants::Region>({{AFRICA, "AFRICA"},
                                                               {ANTARCTICA, "ANTARCTICA"},
                                                               {ASIA, "ASIA"},
                                                               {AUSTRALIA, "AUSTRALIA"},
                                                               {EUROPE, "EUROPE"},
                                                               {NORTH_AMERICA, "NORTH AMERICA"},
                                                               {SOUTH_AMERICA, "SOUTH AMERICA"}});
}

}  // namespace vxc
