#pragma once
// The devserver's game: accounts and their tokens, the player's aliens, eggs, coins and items,
// the shop, prices and payments, the lucky wheel, discounts, referrals, arenas and matches
// against the scripted opponent, with the match documents they write. Designer data (species,
// shop, prices, leaderboards of other players) comes from the seed file; everything a session
// changes lives here, in memory, for the life of the process.
//
// The routes it serves are listed by Routes(); DevServer puts them on the wire. Every operation
// runs under one lock, so a request sees and leaves a consistent state; a refused request (an
// HttpError) changes nothing.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "devserver/DocumentStore.h"
#include "devserver/Durations.h"
#include "devserver/Match.h"

namespace vxc::devserver {

using SystemClock = std::chrono::system_clock;

// One request as a route handler sees it.
struct Context {
    // The signed-in player; empty on public routes.
    std::string uid;
    // The JSON body (an empty object for an empty body).
    Json body = Json::object();
    // The path's captured segments, in order.
    std::vector<std::string> params;
    // The full address of this server ("http://127.0.0.1:port"), for paginated links.
    std::string origin;
    std::map<std::string, std::string> query;
};

struct Reply {
    int status = 200;
    Json body = Json::object();
};

struct Route {
    std::string method;
    // A regular expression of the path.
    std::string pattern;
    bool signedIn = true;
    std::function<Reply(Context&)> handler;
};

class GameWorld {
public:
    // Reads designer data and settings from the seed; throws std::runtime_error on a bad seed.
    GameWorld(Json seed, std::uint64_t randomSeed, DocumentStore& documents);

    std::vector<Route> Routes();

    // The player an access token signs in, or a 401 HttpError.
    std::string Authenticate(const std::optional<std::string>& bearer);
    // The player a document-database custom token signs in; a database session token is issued.
    std::optional<std::pair<std::string, std::string>> SignInDatabase(const std::string& customToken);
    // The player of a database session token.
    std::optional<std::string> DatabaseUser(const std::string& sessionToken);
    // Whether a player may read (listen to) and write a document or collection.
    bool MayRead(const std::string& uid, const std::string& path);
    bool MayWrite(const std::string& uid, const std::string& path, bool remove);

    void Tick(Clock::time_point now);

    // Control.
    void ApplyDurations(const Json& values);
    Json CurrentDurations();
    // "challenger", "opponent" or "random" (the seeded draw).
    void SetPlayerSide(const std::string& side);
    // The last code mailed to an address.
    std::optional<std::string> Mailbox(const std::string& email);
    // Everything a session can change, for checks that a refused request changed nothing.
    Json StateDigest();
    const std::string& ReceiptSigningKey() const { return _receiptKey; }
    std::size_t MaxBodyBytes() const { return _maxBodyBytes; }

    // For the log: every mailed code is written there too (the devserver has no mail).
    std::function<void(const std::string&)> log = [](const std::string&) {};

private:
    struct OwnedAlien {
        std::string uid;
        std::string species;
        int bonusHealth = 0;
        int bonusDamage = 0;
        int skillPoints = 3;
        std::set<std::string> skills;
        std::optional<SystemClock::time_point> unhealthyUntil;
        bool inMatch = false;
    };
    struct Egg {
        std::string uid;
        std::string species;
        int hatchingChance = 0;
        std::optional<SystemClock::time_point> hatchAt;
    };
    struct Account {
        std::string uid;
        std::string email;
        std::string salt;
        std::string passwordHash;
        bool verified = false;
        std::string username;
        std::string region;
        bool onboarded = false;
        bool firstAlienChosen = false;
        int coins = 0;
        bool seasonPass = false;
        bool ultimate = false;
        std::string referralCode;
        bool referrerApplied = false;
        std::string wallet;
        int points = 0;
        int arenaPoints = 0;
        int wins = 0;
        int played = 0;
        int alienSlots = 10;
        int extraIncubatorSlots = 0;
        std::vector<OwnedAlien> aliens;
        std::vector<Egg> eggs;
        std::vector<Json> shopRewards;
        std::vector<Json> arenaRewards;
        bool freeSpinUsed = false;
        int paidSpins = 0;
        std::vector<Json> discounts;
        std::map<std::string, Json> transactions;
        std::optional<std::string> availableReward;
        std::optional<std::string> verificationCode;
        std::string currentMatch;
        // When the player's search began, while it waits in the queue.
        std::optional<Clock::time_point> searchingSince;
        std::map<std::string, Json> results;
    };
    enum class TokenKind { Access, Refresh, DatabaseCustom, DatabaseSession };
    struct Token {
        std::string uid;
        TokenKind kind;
        SystemClock::time_point expires;
    };

    // Helpers, all under the lock.
    Account& Player(const std::string& uid);
    std::string NewId(const std::string& prefix);
    std::string NewSecret(std::size_t bytes);
    std::string NewCode();
    std::string Issue(const std::string& uid, TokenKind kind, int seconds);
    std::optional<std::string> Redeem(const std::string& token, TokenKind kind);
    std::string HashPassword(const std::string& salt, const std::string& password) const;
    Json SignInReply(Account& account);
    const Json& Species(const std::string& key) const;
    Json OwnedAlienJson(const OwnedAlien& alien) const;
    Json EggJson(const Egg& egg) const;
    Json EggDataJson(const Account& account) const;
    Json AlienDataJson(const Account& account) const;
    OwnedAlien& FindAlien(Account& account, const std::string& uid);
    Egg& FindEgg(Account& account, const std::string& uid);
    Egg NewEgg(const std::string& species);
    OwnedAlien NewAlien(const std::string& species);
    std::string RandomSpecies(const std::vector<std::string>& keys);
    void Spend(Account& account, int coins);
    int IncubatorSlots(const Account& account) const;
    // Bought ones and the season pass's.
    static int ExtraIncubatorSlots(const Account& account);
    static constexpr int SEASON_PASS_INCUBATOR_SLOTS = 2;
    Json LeaderboardPage(const Json& entries, const Account& account, bool arena, Context& ctx);
    Json PriceOf(const std::string& name) const;
    void CreditStoreProduct(Account& account, const std::string& productId);
    void CheckReceiptSignature(const std::string& token, const std::string& productId);

    // Matches.
    Reply Search(Context& ctx, bool arena);
    Match& OwnMatch(Context& ctx, int& side);
    void WriteMatch(Match& match);
    void SettleIfEnded(Match& match);
    Fighter FighterOf(const Account& account, const OwnedAlien& alien) const;
    Fighter ScriptedFighter();
    // The alien `alienUid` picked by the other side of a match `uid` plays in, or null.
    const OwnedAlien* OpponentAlien(const std::string& uid, const std::string& alienUid);

    std::mutex _mutex;
    DocumentStore& _documents;
    std::mt19937_64 _random;
    Durations _durations;
    std::string _playerSide = "random";

    // Designer data.
    Json _settings;
    std::map<std::string, Json> _species;
    std::vector<std::string> _speciesOrder;
    Json _seed;
    std::string _receiptKey;
    std::size_t _maxBodyBytes = 65536;

    std::map<std::string, Account> _accounts;
    std::map<std::string, std::string> _uidByEmail;
    std::map<std::string, std::pair<std::string, SystemClock::time_point>> _registrationCodes;
    std::map<std::string, std::string> _resetCodes;
    std::map<std::string, std::string> _mailbox;
    std::map<std::string, Token> _tokens;
    std::set<std::string> _creditedReceipts;
    std::map<std::string, std::unique_ptr<Match>> _matches;
    // The scripted opponent's aliens, by uid.
    std::map<std::string, OwnedAlien> _scriptedAliens;
};

}  // namespace vxc::devserver
