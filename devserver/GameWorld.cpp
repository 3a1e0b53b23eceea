/*
 * Keeps the state of a development game server in memory (accounts, tokens, matches, mail) and
 * turns it into the JSON that clients read. A seed object supplies species, settings, prices and
 * durations. Search pairs a player with a scripted opponent and stores the match, Tick moves
 * running matches on, and an ended match is settled into its players' accounts. Match documents go
 * to the DocumentStore, which tells the listeners. Entry points such as Authenticate, Tick and
 * StateDigest take _mutex; Search and the helpers use the same maps without locking, so they must
 * run with it held.
 */
#include "devserver/GameWorld.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <regex>
#include <stdexcept>

#include "devserver/HttpError.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"

namespace vxc::devserver {
namespace {

namespace crypto = platform::crypto;

// Formats a moment in UTC with whole seconds, such as 2030-01-02T03:04:05Z; that is 20 characters
// and the terminator, well within the buffer.
std::string IsoTime(SystemClock::time_point at) {
    std::time_t seconds = SystemClock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

Reply Ok(Json body) { return Reply{200, std::move(body)}; }

// Rounds up, so 1.2 s left reads as 2 and the result is 0 only once the moment has come. A moment
// in the past also gives 0 and not a negative number.
int SecondsUntil(SystemClock::time_point at, SystemClock::time_point now) {
    auto left = std::chrono::ceil<std::chrono::seconds>(at - now).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// Holds a reference to the document store, so the store must outlive this object. A seed that
// lacks species or the receipt key, or has bad durations, makes construction throw.
GameWorld::GameWorld(Json seed, std::uint64_t randomSeed, DocumentStore& documents)
    : _documents(documents), _random(randomSeed), _seed(std::move(seed)) {
    // The non-empty list matters later: RandomSpecies falls back on _speciesOrder and takes its
    // size minus 1, which would wrap around on an empty list.
    if (!_seed.is_object() || !_seed.contains("species") || !_seed["species"].is_array() ||
        _seed["species"].empty())
        throw std::runtime_error("seed: \"species\" must be a non-empty list");
    _settings = _seed.value("settings", Json::object());
    // The map serves lookups by key, while _speciesOrder keeps the seed's order, so that a random
    // index picks the same species for the same draw.
    for (const Json& species : _seed["species"]) {
        std::string key = species.value("key", "");
        if (key.empty()) throw std::runtime_error("seed: a species without \"key\"");
        _species[key] = species;
        _speciesOrder.push_back(key);
    }
    // Optional; members the seed leaves out keep their built-in defaults.
    if (_seed.contains("durations")) _durations.Apply(_seed["durations"]);
    _receiptKey = _settings.value("receipt_signing_key", "");
    if (_receiptKey.empty()) throw std::runtime_error("seed: settings.receipt_signing_key is required");
    _maxBodyBytes = _settings.value("max_body_bytes", 65536);
}

// ---------------------------------------------------------------- helpers

GameWorld::Account& GameWorld::Player(const std::string& uid) {
    // The reference points into _accounts, so changes made through it are the stored state. An
    // unknown uid is answered as an authentication failure, 401.
    auto found = _accounts.find(uid);
    if (found == _accounts.end()) throw HttpError(401, "User not found");
    return found->second;
}

// Yields two hex digits per byte, so NewSecret(6) gives 12 characters. It takes one draw from
// _random per byte, which means that each new id or token also shifts the later draws, such as the
// species picked by RandomSpecies.
std::string GameWorld::NewSecret(std::size_t bytes) {
    crypto::Bytes data(bytes);
    for (auto& b : data) b = static_cast<std::uint8_t>(_random() & 0xff);
    // Mixed with a fresh draw from the device, so tokens of two runs with one seed differ.
    std::random_device device;
    // The device value goes into the data and not into _random, so the generator's own sequence
    // still follows from the seed.
    for (std::size_t i = 0; i < data.size(); i += 4) data[i] ^= static_cast<std::uint8_t>(device());
    return crypto::ToHex(data);
}

std::string GameWorld::NewId(const std::string& prefix) { return prefix + "-" + NewSecret(6); }

// Draws from the device and leaves _random untouched. Short numbers are padded with zeros: 42
// becomes "000042".
std::string GameWorld::NewCode() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 999999);
    char text[8];
    std::snprintf(text, sizeof text, "%06d", digit(device));
    return text;
}

// Stores the moment of expiry, not the duration, so a later change of the durations leaves issued
// tokens as they are. Earlier tokens of the same user stay valid beside the new one.
std::string GameWorld::Issue(const std::string& uid, TokenKind kind, int seconds) {
    std::string token = NewSecret(24);
    _tokens[token] = Token{uid, kind, SystemClock::now() + std::chrono::seconds(seconds)};
    return token;
}

// Yields the token's user when the token is known, of the wanted kind and not expired. Success
// leaves the token in place, so one access token serves many requests until it runs out.
std::optional<std::string> GameWorld::Redeem(const std::string& token, TokenKind kind) {
    auto found = _tokens.find(token);
    // A token of another kind is turned away but kept, so presenting a refresh token as an access
    // token does not use it up.
    if (found == _tokens.end() || found->second.kind != kind) return std::nullopt;
    // The end is exclusive: a token issued for 0 seconds is already expired here. Expired tokens
    // are dropped when someone presents them, not by a timer.
    if (SystemClock::now() >= found->second.expires) {
        _tokens.erase(found);
        return std::nullopt;
    }
    return found->second.uid;
}

// The salt is the HMAC key and the password the message. The same pair gives the same 64 hex
// digits, so a stored hash can be compared with a newly computed one.
std::string GameWorld::HashPassword(const std::string& salt, const std::string& password) const {
    auto digest = crypto::HmacSha256(crypto::AsBytes(salt), crypto::AsBytes(password));
    return crypto::ToHex(digest);
}

// Returns a reference into _species, without a copy. An unknown key becomes a 400, which also ends
// callers such as NewAlien, NewEgg and FighterOf.
const Json& GameWorld::Species(const std::string& key) const {
    auto found = _species.find(key);
    if (found == _species.end()) throw HttpError(400, "Unknown alien \"" + key + "\"");
    return found->second;
}

// An empty list means the whole seed. A key listed twice in keys is twice as likely to be picked.
std::string GameWorld::RandomSpecies(const std::vector<std::string>& keys) {
    const auto& from = keys.empty() ? _speciesOrder : keys;
    std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
    return from[pick(_random)];
}

GameWorld::OwnedAlien GameWorld::NewAlien(const std::string& species) {
    OwnedAlien alien;
    alien.uid = NewId("alien");
    alien.species = species;
    alien.skillPoints = Species(species).value("skill_points", 3);
    return alien;
}

// Copies the species' chance into the egg, so one egg's chance can differ from that of its
// species. The egg has no hatching time yet and thus counts as available, not as incubating.
GameWorld::Egg GameWorld::NewEgg(const std::string& species) {
    Egg egg;
    egg.uid = NewId("egg");
    egg.species = species;
    egg.hatchingChance = Species(species).value("hatching_chance", 50);
    return egg;
}

// Joins the species' fixed values with what this one alien has gained. Health is worked out from
// the clock on each call: no timer clears unhealthyUntil, the alien simply counts as healthy once
// that moment has passed.
Json GameWorld::OwnedAlienJson(const OwnedAlien& alien) const {
    const Json& s = Species(alien.species);
    const auto now = SystemClock::now();
    const bool healthy = !alien.unhealthyUntil || *alien.unhealthyUntil <= now;
    // The flags is_healthy and in_match are sent as the texts "true" and "false", not as JSON
    // booleans. The damage bonus counts for the first attack alone.
    return Json{{"name", s.value("name", "")},
                {"is_healthy", healthy ? "true" : "false"},
                {"healty_timeout", healthy ? 0 : SecondsUntil(*alien.unhealthyUntil, now)},
                {"unhealthy_duration", _durations.healSeconds},
                {"alien_uid", alien.uid},
                {"key", alien.species},
                {"unhealthy_until", healthy ? "" : IsoTime(*alien.unhealthyUntil)},
                {"health", s.value("health", 100) + alien.bonusHealth},
                {"in_match", alien.inMatch ? "true" : "false"},
                {"first_attack_name", s.value("first_attack_name", "")},
                {"first_attack_type", s.value("first_attack_type", "physical")},
                {"first_attack_damage", s.value("first_attack_damage", 0) + alien.bonusDamage},
                {"second_attack_name", s.value("second_attack_name", "")},
                {"second_attack_type", s.value("second_attack_type", "physical")},
                {"second_attack_damage", s.value("second_attack_damage", 0)},
                {"special_attack_name", s.value("special_attack_name", "")},
                {"special_attack_type", s.value("special_attack_type", "physical")},
                {"special_attack_damage", s.value("special_attack_damage", 0)},
                {"special_attack_cooldown", s.value("special_attack_cooldown", 0)},
                {"defence_attack_name", s.value("defence_attack_name", "")},
                {"defence_damage_reduction", s.value("defence_damage_reduction", 100)},
                {"defence_cooldown", s.value("defence_cooldown", 0)},
                {"resistance_physical", s.value("resistance_physical", 0)},
                {"resistance_electric", s.value("resistance_electric", 0)},
                {"resistance_poison", s.value("resistance_poison", 0)},
                {"resistance_fire", s.value("resistance_fire", 0)},
                {"skill_points", alien.skillPoints},
                {"active_skills", static_cast<int>(alien.skills.size())}};
}

// The remaining time is sent as text: "90" while 90 s are left, "0" once the egg is ready, and
// empty when it is not in an incubator.
Json GameWorld::EggJson(const Egg& egg) const {
    const auto now = SystemClock::now();
    Json json{{"uid", egg.uid},
              {"alien", Species(egg.species)},
              {"success", nullptr},
              {"hatched_at_seconds", egg.hatchAt ? std::to_string(SecondsUntil(*egg.hatchAt, now)) : ""},
              {"hatching_chance", egg.hatchingChance},
              // The client acts on an incubating egg (a boost while it hatches, the claim after)
              // only when this is true; the claim route itself refuses an egg not hatched yet.
              {"is_claimable", egg.hatchAt ? Json(true) : Json(nullptr)}};
    return json;
}

int GameWorld::ExtraIncubatorSlots(const Account& account) {
    return account.extraIncubatorSlots + (account.seasonPass ? SEASON_PASS_INCUBATOR_SLOTS : 0);
}

// The full capacity. EggDataJson sends the same sum in two parts, the settings' base and the extra
// slots, so both must change together.
int GameWorld::IncubatorSlots(const Account& account) const {
    return _settings.value("incubator_slots", 2) + ExtraIncubatorSlots(account);
}

Json GameWorld::EggDataJson(const Account& account) const {
    Json available = Json::array();
    Json progress = Json::array();
    // Having a hatching time is what puts an egg in progress; one whose time is over stays in that
    // list until something removes it.
    for (const Egg& egg : account.eggs) (egg.hatchAt ? progress : available).push_back(EggJson(egg));
    return Json{{"eggs_available", available},
                {"eggs_progress", progress},
                {"total_incubator_slots", _settings.value("incubator_slots", 2)},
                {"total_extra_incubator_slots", ExtraIncubatorSlots(account)}};
}

Json GameWorld::AlienDataJson(const Account& account) const {
    Json aliens = Json::array();
    for (const OwnedAlien& alien : account.aliens) aliens.push_back(OwnedAlienJson(alien));
    return Json{{"owned_aliens", aliens}, {"aliens_slots", account.alienSlots}};
}

// Returns the stored alien itself, so the caller's changes last. Do not add or remove aliens while
// holding the reference.
GameWorld::OwnedAlien& GameWorld::FindAlien(Account& account, const std::string& uid) {
    for (OwnedAlien& alien : account.aliens) {
        if (alien.uid == uid) return alien;
    }
    throw HttpError(404, "Alien not found");
}

GameWorld::Egg& GameWorld::FindEgg(Account& account, const std::string& uid) {
    for (Egg& egg : account.eggs) {
        if (egg.uid == uid) return egg;
    }
    throw HttpError(404, "Egg not found");
}

// Checks everything before it subtracts, so a refused purchase leaves the balance alone and an
// accepted one cannot take it below 0.
void GameWorld::Spend(Account& account, int coins) {
    // Subtracting a negative price would add coins.
    if (coins < 0) throw HttpError(400, "A price cannot be negative");
    if (account.coins < coins) throw HttpError(400, "Not enough coins");
    account.coins -= coins;
}

// Issues three new tokens on each call: access and refresh for the game's routes, and a custom one
// that SignInDatabase trades for a database session.
Json GameWorld::SignInReply(Account& account) {
    const std::string access = Issue(account.uid, TokenKind::Access, _durations.accessTokenSeconds);
    const std::string refresh = Issue(account.uid, TokenKind::Refresh, _durations.refreshTokenSeconds);
    const std::string database =
        Issue(account.uid, TokenKind::DatabaseCustom, _durations.databaseTokenSeconds);
    // An item is waiting while its acked_at is null. Each reward must carry that member, because
    // indexing a const JSON object does not create a missing one.
    bool waitingShopItem = std::any_of(account.shopRewards.begin(), account.shopRewards.end(),
                                       [](const Json& r) { return r["acked_at"].is_null(); });
    return Json{{"is_email_verified", account.verified},
                {"access", access},
                {"refresh", refresh},
                {"can_apply_referrer", account.referrerApplied ? "false" : "true"},
                {"firebase_token", database},
                {"uid", account.uid},
                {"name", account.username.empty() ? Json(nullptr) : Json(account.username)},
                {"onboarded", account.onboarded},
                {"season_pass_active", account.seasonPass},
                {"is_ultimate", account.ultimate},
                {"coins", account.coins},
                {"is_banned", "false"},
                {"ban_custom_message", nullptr},
                {"banned_until", nullptr},
                {"timestamp", IsoTime(SystemClock::now())},
                {"available_reward", nullptr},
                {"has_available_shop_item", waitingShopItem}};
}

Json GameWorld::PriceOf(const std::string& name) const {
    Json prices = _seed.value("prices", Json::object());
    if (!prices.contains(name)) throw HttpError(404, "No price for " + name);
    return prices[name];
}

// ---------------------------------------------------------------- accounts, tokens and access

std::string GameWorld::Authenticate(const std::optional<std::string>& bearer) {
    std::lock_guard lock(_mutex);
    // A missing token and a rejected one are both 401 but have different texts. The account is
    // looked up as well, so a token whose account no longer exists does not pass.
    if (!bearer || bearer->empty()) throw HttpError(401, "Authentication credentials were not provided.");
    auto uid = Redeem(*bearer, TokenKind::Access);
    if (!uid || !_accounts.count(*uid)) throw HttpError(401, "Given token not valid for any token type");
    return *uid;
}

// The session token issued here is of another kind than the custom token, so DatabaseUser rejects
// the custom one and this method rejects the session one.
std::optional<std::pair<std::string, std::string>> GameWorld::SignInDatabase(const std::string& customToken) {
    std::lock_guard lock(_mutex);
    auto uid = Redeem(customToken, TokenKind::DatabaseCustom);
    if (!uid) return std::nullopt;
    return std::make_pair(*uid, Issue(*uid, TokenKind::DatabaseSession, _durations.databaseTokenSeconds));
}

std::optional<std::string> GameWorld::DatabaseUser(const std::string& sessionToken) {
    std::lock_guard lock(_mutex);
    return Redeem(sessionToken, TokenKind::DatabaseSession);
}

// Splits the path and compares whole segments, then grants access by owner for the waiting list
// and by taking part for matches and reactions. Unknown shapes, unknown matches and outsiders get
// false.
bool GameWorld::MayRead(const std::string& uid, const std::string& path) {
    std::lock_guard lock(_mutex);
    // matches/{id}, reactions/{id}/items[/{item}], waitlist/{player}
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The loop also runs at start == path.size(), so a trailing slash yields an empty last
    // segment: "matches/m1/" has three segments and is refused, where "matches/m1" has two.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        segments.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (segments.size() == 2 && segments[0] == "waitlist") return segments[1] == uid;
    const bool match = segments.size() == 2 && segments[0] == "matches";
    const bool reactions = (segments.size() == 3 || segments.size() == 4) && segments[0] == "reactions" &&
                           segments[2] == "items";
    if (!match && !reactions) return false;
    auto found = _matches.find(segments[1]);
    // Reactions hang on the match of the same id, so both players may read them and nobody else.
    return found != _matches.end() && found->second->SideOf(uid).has_value();
}

// Takes no lock itself, since MayRead locks _mutex. The prefix picks the rule here and MayRead
// then checks the exact shape of the path and the player.
bool GameWorld::MayWrite(const std::string& uid, const std::string& path, bool remove) {
    // The server alone writes matches; a player writes the reactions of its own matches and removes
    // its own waiting-list document.
    if (path.rfind("matches/", 0) == 0) return false;
    if (path.rfind("waitlist/", 0) == 0) return remove && MayRead(uid, path);
    if (path.rfind("reactions/", 0) == 0) return MayRead(uid, path);
    return false;
}

// Moments already worked out, such as token expiries and the end of an alien's healing, stay as
// they were. Waits measured on each call, such as the queue's in Search, follow the new values at
// once.
void GameWorld::ApplyDurations(const Json& values) {
    std::lock_guard lock(_mutex);
    _durations.Apply(values);
}

Json GameWorld::CurrentDurations() {
    std::lock_guard lock(_mutex);
    return _durations.ToJson();
}

// Takes effect at the next match that Search creates; "random" is drawn anew for each of them.
void GameWorld::SetPlayerSide(const std::string& side) {
    if (side != "challenger" && side != "opponent" && side != "random")
        throw HttpError(400, "\"player_side\" must be challenger, opponent or random");
    std::lock_guard lock(_mutex);
    _playerSide = side;
}

std::optional<std::string> GameWorld::Mailbox(const std::string& email) {
    std::lock_guard lock(_mutex);
    auto found = _mailbox.find(email);
    if (found == _mailbox.end()) return std::nullopt;
    return found->second;
}

// Gives a snapshot of accounts, matches and the number of credited receipts, taken under one lock
// so that the parts agree with each other.
Json GameWorld::StateDigest() {
    std::lock_guard lock(_mutex);
    Json digest = Json::object();
    for (const auto& [uid, a] : _accounts) {
        Json aliens = Json::array();
        for (const auto& alien : a.aliens) aliens.push_back(OwnedAlienJson(alien));
        Json eggs = Json::array();
        for (const auto& egg : a.eggs) {
            eggs.push_back(Json{{"uid", egg.uid},
                                {"species", egg.species},
                                {"chance", egg.hatchingChance},
                                {"incubating", egg.hatchAt.has_value()}});
        }
        // This value counts down with the clock, so keeping it would make two digests of an
        // unchanged state differ. The fixed moment in unhealthy_until stays.
        for (auto& alien : aliens) alien.erase("healty_timeout");
        digest[uid] = Json{{"coins", a.coins},
                           {"name", a.username},
                           {"region", a.region},
                           {"onboarded", a.onboarded},
                           {"aliens", aliens},
                           {"eggs", eggs},
                           {"season_pass", a.seasonPass},
                           {"match", a.currentMatch},
                           {"shop_rewards", a.shopRewards},
                           {"slots", a.extraIncubatorSlots}};
    }
    Json matches = Json::object();
    for (const auto& [id, match] : _matches) matches[id] = StateName(match->State());
    return Json{{"accounts", digest}, {"matches", matches}, {"receipts", _creditedReceipts.size()}};
}

// ---------------------------------------------------------------- time

void GameWorld::Tick(Clock::time_point now) {
    // Held while WriteMatch calls the store, which has a lock of its own. The order is thus this
    // lock first and the store's second; taking them the other way round elsewhere could deadlock.
    std::lock_guard lock(_mutex);
    for (auto& [id, match] : _matches) {
        if (match->Ended()) continue;
        // A match that reports no change is not written. Settling comes before writing, so the
        // results are in the accounts by the time the listeners hear that the match has ended.
        if (match->Tick(now)) {
            SettleIfEnded(*match);
            WriteMatch(*match);
        }
    }
}

// ---------------------------------------------------------------- matches

Fighter GameWorld::FighterOf(const Account& account, const OwnedAlien& alien) const {
    (void)account;
    const Json& s = Species(alien.species);
    Fighter f;
    f.alienUid = alien.uid;
    f.speciesKey = alien.species;
    // The fighter starts at full health, bonus included. It is a copy of the values, so later
    // changes to the alien do not reach a fight under way.
    f.health = f.maxHealth = s.value("health", 100) + alien.bonusHealth;
    f.firstDamage = s.value("first_attack_damage", 10) + alien.bonusDamage;
    f.secondDamage = s.value("second_attack_damage", 10);
    f.specialDamage = s.value("special_attack_damage", 20);
    f.specialCooldown = s.value("special_attack_cooldown", 3);
    f.defenceReduction = s.value("defence_damage_reduction", 50);
    f.defenceCooldown = s.value("defence_cooldown", 2);
    return f;
}

// Makes an alien that belongs to no account. It is kept in _scriptedAliens, because OpponentAlien
// has no account to look in when the opponent is scripted.
Fighter GameWorld::ScriptedFighter() {
    OwnedAlien alien = NewAlien(RandomSpecies({}));
    Account none;
    Fighter fighter = FighterOf(none, alien);
    _scriptedAliens[alien.uid] = std::move(alien);
    return fighter;
}

// Finds an alien by way of a match that the player shares with its owner, so a player can look up
// opponents' aliens but not those of strangers. Ended matches count too. Null means not found; the
// pointer refers to stored data and must not outlive changes to it.
const GameWorld::OwnedAlien* GameWorld::OpponentAlien(const std::string& uid, const std::string& alienUid) {
    for (const auto& [matchId, match] : _matches) {
        auto own = match->SideOf(uid);
        if (!own) continue;
        const MatchSide& other = match->Side(1 - *own);
        // The player may have several matches, so one with another alien is skipped and the search
        // goes on. An opponent that has no fighter yet cannot match.
        if (!other.fighter || other.fighter->alienUid != alienUid) continue;
        if (other.scripted) {
            auto found = _scriptedAliens.find(alienUid);
            return found == _scriptedAliens.end() ? nullptr : &found->second;
        }
        auto account = _accounts.find(other.playerId);
        if (account == _accounts.end()) return nullptr;
        for (const OwnedAlien& alien : account->second.aliens) {
            if (alien.uid == alienUid) return &alien;
        }
    }
    return nullptr;
}

void GameWorld::WriteMatch(Match& match) { _documents.Set("matches/" + match.Id(), match.Document()); }

// Pays out an ended match and records the result for each player that has an account. Does nothing
// on a running match, and a repeated call pays nothing more, because the stored result marks the
// side as done.
void GameWorld::SettleIfEnded(Match& match) {
    if (!match.Ended()) return;
    for (int side : {Match::CHALLENGER, Match::OPPONENT}) {
        const MatchSide& s = match.Side(side);
        if (s.scripted) continue;
        auto found = _accounts.find(s.playerId);
        if (found == _accounts.end()) continue;
        Account& account = found->second;
        if (account.results.count(match.Id())) continue;
        const bool won = match.Winner() == side;
        // When a match ends because it was not accepted, a result is stored and the aliens are
        // released, but nothing is paid, counted as played or hurt.
        const bool notAccepted = match.State() == MatchState::Default_Loss;
        const bool surrendered =
            (side == Match::CHALLENGER && match.State() == MatchState::Challenger_Surrender) ||
            (side == Match::OPPONENT && match.State() == MatchState::Opponent_Surrender);
        Json egg = nullptr;
        int points = 0;
        int betWon = 0;
        if (!notAccepted) {
            ++account.played;
            if (won) {
                ++account.wins;
                points = _settings.value("win_points", 25);
                account.coins += _settings.value("win_coins", 25);
                Egg reward = NewEgg(RandomSpecies({}));
                // The JSON must be built before the egg is moved into the account, which leaves
                // reward without its contents.
                egg = EggJson(reward);
                account.eggs.push_back(std::move(reward));
            }
            // With a bet of 50 and a commission of 5, the winner gains 45 on top of the win coins.
            // The loser pays 50, or what is left: with 30 coins it pays 30 and ends at 0. Without
            // a winner no bet moves.
            if (match.BetsPlaced() && match.Winner()) {
                betWon = won ? match.BetAmount() - match.BetCommission() : 0;
                account.coins += won ? betWon : -std::min(account.coins, match.BetAmount());
            }
            if (match.Arena()) {
                account.arenaPoints += points;
                // An arena win leaves a reward waiting until it is acknowledged.
                if (won) {
                    account.arenaRewards.push_back(Json{{"acked", false},
                                                        {"reward", Json{{"uid", NewId("arena-reward")},
                                                                        {"tier", "1"},
                                                                        {"eggs_common", 1},
                                                                        {"eggs_uncommon", 0},
                                                                        {"eggs_rare", 0},
                                                                        {"eggs_epic", 0},
                                                                        {"eggs_legendary", 0},
                                                                        {"eggs_mythical", 0},
                                                                        {"eggs_better_common", 0},
                                                                        {"eggs_better_uncommon", 0},
                                                                        {"eggs_better_rare", 0},
                                                                        {"eggs_better_epic", 0},
                                                                        {"eggs_better_legendary", 0},
                                                                        {"eggs_better_mythical", 0},
                                                                        {"points", points},
                                                                        {"xp", 10}}}});
                }
            } else {
                account.points += points;
            }
        }
        // The alien that fought: picked by the player, or for it when its pick time ran out.
        const std::string fought = s.fighter ? s.fighter->alienUid : "";
        for (OwnedAlien& alien : account.aliens) {
            // Handles aliens marked as in a match and also the one that fought, which may lack the
            // mark when it was chosen for the player.
            if (!alien.inMatch && alien.uid != fought) continue;
            alien.inMatch = false;
            // The alien of a side that did not win needs healing, which includes both sides when
            // there is no winner.
            if (!won && !notAccepted && alien.uid == fought) {
                alien.unhealthyUntil = SystemClock::now() + std::chrono::seconds(_durations.healSeconds);
            }
        }
        // This entry is also the mark that the check above looks for. One of points and ba_points
        // is "0", depending on whether the match was in an arena.
        account.results[match.Id()] = Json{{"won", won},
                                           {"bet_won", betWon > 0},
                                           {"bet_won_amount", betWon},
                                           {"surrender", surrendered},
                                           {"not_accepted", notAccepted && !s.accepted},
                                           {"egg", egg},
                                           {"alien", nullptr},
                                           {"points", std::to_string(match.Arena() ? 0 : points)},
                                           {"ba_points", std::to_string(match.Arena() ? points : 0)},
                                           {"revive", ""},
                                           {"accepted", s.accepted},
                                           {"match_related_tasks", Json::array()},
                                           {"match_unrelated_tasks", Json::array()},
                                           {"final_task", Json::array()}};
        // Frees the player to search again; a different current match is left alone.
        if (account.currentMatch == match.Id()) account.currentMatch.clear();
    }
}

// Meant to be called repeatedly: the first call starts the wait, later ones answer with a null
// match until the wait is over, and then one creates the match. Nothing here runs between calls.
Reply GameWorld::Search(Context& ctx, bool arena) {
    Account& account = Player(ctx.uid);
    if (!account.onboarded) throw HttpError(400, "Finish onboarding before playing");
    if (arena) {
        bool known = false;
        for (const Json& a : _seed.value("battle_arenas", Json::array()))
            known |= a.value("uid", "") == ctx.params[0];
        if (!known) throw HttpError(404, "Unknown battle arena");
    }
    // A player already in a match gets that match again, so repeating a search does not create a
    // second one.
    if (!account.currentMatch.empty()) return Ok(Json{{"match", account.currentMatch}});
    std::vector<const OwnedAlien*> healthy;
    for (const OwnedAlien& alien : account.aliens) {
        if (!alien.unhealthyUntil || *alien.unhealthyUntil <= SystemClock::now()) healthy.push_back(&alien);
    }
    if (healthy.empty()) throw HttpError(400, "You have no healthy alien to fight with");

    // The search waits in the queue until the opponent joins; one that waited too long is
    // turned away and leaves the queue.
    const Clock::time_point now = Clock::now();
    if (!account.searchingSince) account.searchingSince = now;
    const Clock::duration waited = now - *account.searchingSince;
    // Turns away a search that has reached the queue limit but not yet the pairing time. With a
    // limit of 300 s and pairing after 600 s, a call at 310 s gets the 400; with pairing after 5
    // s, it gets a match. Clearing the start lets the next search begin a new wait.
    if (waited >= std::chrono::seconds(_durations.queueTimeoutSeconds) &&
        waited < std::chrono::milliseconds(_durations.pairAfterMs)) {
        account.searchingSince.reset();
        return Reply{400, Json::array({"too_long_in_queue"})};
    }
    // With the default of 0 ms this is false on the very first call, so the match is made at once.
    if (waited < std::chrono::milliseconds(_durations.pairAfterMs)) return Ok(Json{{"match", nullptr}});
    account.searchingSince.reset();

    MatchSide player;
    player.playerId = account.uid;
    player.name = account.username;
    // The first healthy alien stands in if the player picks none; the check above made sure that
    // there is one.
    player.fallback = FighterOf(account, *healthy.front());
    MatchSide scripted;
    scripted.playerId = _settings.value("opponent_uid", "scripted-opponent");
    scripted.name = _settings.value("opponent_name", "Scripted Sam");
    scripted.scripted = true;
    scripted.fallback = ScriptedFighter();
    // The player going first means that it is the challenger. The generator is drawn from only for
    // "random", so the setting also affects the draws that follow.
    bool playerFirst = _playerSide == "challenger" ||
                       (_playerSide == "random" && std::uniform_int_distribution<int>(0, 1)(_random) == 0);
    std::array<MatchSide, 2> sides =
        playerFirst ? std::array<MatchSide, 2>{player, scripted} : std::array<MatchSide, 2>{scripted, player};
    std::vector<Json> boons;
    for (const Json& b : _seed.value("boons", Json::array())) boons.push_back(b);
    auto match = std::make_unique<Match>(
        NewId("match"), arena, std::move(sides), std::move(boons), _settings.value("bet_amount", 50),
        _settings.value("bet_commission", 5), _random(), _durations, Clock::now());
    account.currentMatch = match->Id();
    // The match document is written before the waiting-list one, so a client that learns the match
    // id from its waiting-list document finds the match already there.
    WriteMatch(*match);
    _documents.Set("waitlist/" + account.uid, Json{{"match", match->Id()}});
    // Copied now, because the next line moves match away and it can no longer be asked for its id.
    const std::string id = match->Id();
    _matches[id] = std::move(match);
    return Ok(Json{{"match", id}});
}

// Finds the match named by the route's first parameter and sets side to the caller's side. An
// unknown match is a 404 and somebody else's a 403; side is left unset when it throws.
Match& GameWorld::OwnMatch(Context& ctx, int& side) {
    auto found = _matches.find(ctx.params.at(0));
    if (found == _matches.end()) throw HttpError(404, "Match not found");
    auto own = found->second->SideOf(ctx.uid);
    if (!own) throw HttpError(403, "You are not a player of this match");
    side = *own;
    return *found->second;
}

// ---------------------------------------------------------------- store receipts

void GameWorld::CheckReceiptSignature(const std::string& token, const std::string& productId) {
    // "<base64url(payload)>.<hex HMAC-SHA256 of the payload text>", payload {"productId","orderId"}.
    auto dot = token.find('.');
    if (dot == std::string::npos) throw HttpError(400, "The receipt is malformed");
    auto payload = crypto::Base64UrlDecode(token.substr(0, dot));
    auto signature = crypto::FromHex(token.substr(dot + 1));
    if (!payload || !signature) throw HttpError(400, "The receipt is malformed");
    std::string payloadText(payload->begin(), payload->end());
    // The signature covers the decoded payload, not its base64url form.
    auto expected = crypto::HmacSha256(crypto::AsBytes(_receiptKey), crypto::AsBytes(payloadText));
    // The sizes must be compared first: std::equal walks the length of expected and would read
    // past the end of a shorter signature.
    if (signature->size() != expected.size() ||
        !std::equal(expected.begin(), expected.end(), signature->begin()))
        throw HttpError(400, "The receipt signature is invalid");
    // Parsed with exceptions off: bad JSON gives a value that is not an object and so ends in the
    // same 400 as a wrong product.
    Json parsed = Json::parse(payloadText, nullptr, false);
    if (!parsed.is_object() || parsed.value("productId", "") != productId)
        throw HttpError(400, "The receipt is for another product");
}

// Credits the paid and the free amount together, so a pack of 100 with 20 free adds 120. Pays for
// the first pack with that store id; an unknown product throws before any coins change.
void GameWorld::CreditStoreProduct(Account& account, const std::string& productId) {
    for (const Json& pack : _seed.value("coin_packs", Json::array())) {
        if (pack.value("store_id", "") == productId) {
            account.coins += pack.value("amount", 0) + pack.value("free_amount", 0);
            return;
        }
    }
    throw HttpError(400, "Unknown product \"" + productId + "\"");
}

// ---------------------------------------------------------------- leaderboards

Json GameWorld::LeaderboardPage(const Json& entries, const Account& account, bool arena, Context& ctx) {
    Json all = Json::array();
    for (const Json& e : entries) all.push_back(e);
    for (const auto& [uid, a] : _accounts) {
        if (!a.onboarded) continue;
        all.push_back(Json{{"name", a.username}, {"points", arena ? a.arenaPoints : a.points}, {"uid", uid}});
    }
    // Highest points first. The sort is stable, so on equal points the given entries stay ahead of
    // the accounts, and the order does not change between two requests.
    std::stable_sort(all.begin(), all.end(), [](const Json& l, const Json& r) {
        return l.value("points", 0) > r.value("points", 0);
    });
    Json rank = nullptr;
    Json score = nullptr;
    // Ranks are set before the page is cut, so they count through the whole board: the first entry
    // of page 2 has rank "101". Entries carry the rank as text, the caller's own is a number.
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]["rank"] = std::to_string(i + 1);
        if (all[i].value("uid", "") == account.uid) {
            rank = static_cast<int>(i + 1);
            score = all[i].value("points", 0);
        }
    }
    constexpr int PAGE_SIZE = 100;
    int page = 1;
    if (auto p = ctx.query.find("page"); p != ctx.query.end()) {
        try {
            page = std::stoi(p->second);
        } catch (const std::exception&) {
            throw HttpError(400, "\"page\" must be a whole number");
        }
        if (page < 1) throw HttpError(400, "\"page\" must be at least 1");
    }
    const int count = static_cast<int>(all.size());
    // Rounds up: 250 entries give 349 / 100 = 3 pages. An empty board still has one page, so page
    // 1 is answered with an empty list and not a 404.
    const int pages = std::max(1, (count + PAGE_SIZE - 1) / PAGE_SIZE);
    if (page > pages) throw HttpError(404, "Invalid page.");
    Json results = Json::array();
    // Page 3 of 250 entries covers the indexes 200 to 249. Since page is at most pages here, the
    // multiplication cannot overflow.
    for (int i = (page - 1) * PAGE_SIZE; i < std::min(count, page * PAGE_SIZE); ++i)
        results.push_back(all[i]);
    const std::string path = arena ? "/matches/battle-arenas/leaderboard/" : "/matches/leaderboard/";
    // Builds a full URL from the request's origin; the first page has no previous link and the
    // last no next one.
    auto link = [&](int p) { return Json(ctx.origin + path + "?page=" + std::to_string(p)); };
    return Json{{"rank", rank},
                {"score", score},
                {"paginator", Json{{"count", count},
                                   {"next", page < pages ? link(page + 1) : Json(nullptr)},
                                   {"previous", page > 1 ? link(page - 1) : Json(nullptr)},
                                   {"current", page},
                                   {"pages_count", pages},
                                   {"page_size", PAGE_SIZE},
                                   {"page_size_query_param", "page_size"},
                                   {"page_query_param", "page"},
                                   {"results", results}}}};
}

}  // namespace vxc::devserver
