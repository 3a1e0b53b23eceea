// Cost of the record-mapping layer over nlohmann alone: reading a 100-row leaderboard page and
// a match document through json::Read, against a DOM parse followed by hand-written look-ups of
// the same members (the "Nlohmann" cases; std::map objects and ordered objects both).
// The figure to watch: Mapping time / Nlohmann time, per document.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/DateTime.h"
#include "platform/json/Mapper.h"

namespace {

namespace json = vxc::platform::json;

// ---- Records of the two documents.

struct LeaderboardResult {
    std::string Name;
    int Points = 0;
    // Text here, while LeaderboardData::Rank is a number. LeaderboardText writes std::to_string(i
    // + 1), so row 0 carries "1"; a JSON number under this key would make the get<std::string>()
    // in Get throw.
    std::string Rank;
    std::string Uid;
    // Pairs a JSON key with a pointer to the member that receives it. The same keys are spelled
    // out again in LeaderboardText and ManualLeaderboard, so renaming one means changing all
    // three. Get skips a key it cannot find, so a mismatch there shows up as a default value and
    // not as an error.
    static constexpr auto Fields() {
        using namespace json;
        return std::tuple{Field("name", &LeaderboardResult::Name),
                          Field("points", &LeaderboardResult::Points),
                          Field("rank", &LeaderboardResult::Rank), Field("uid", &LeaderboardResult::Uid)};
    }
};

// One page of rows with its paging details, nested in LeaderboardData under "paginator".
struct LeaderboardPaginator {
    int Count = 0;
    // Optional because a page may have no neighbour. In the hand-written reader a null and an
    // absent link both end as nullopt, since the record starts empty.
    std::optional<std::string> Next;
    std::optional<std::string> Previous;
    int Current = 0;
    int PageCount = 0;
    int PageSize = 0;
    std::string PageSizeQueryParam;
    std::string PageQueryParam;
    // Both leaderboard benchmarks check that this holds exactly 100 rows, the number
    // LeaderboardText writes, so changing the row count there means changing the checks too.
    std::vector<LeaderboardResult> Results;
    static constexpr auto Fields() {
        using P = LeaderboardPaginator;
        using namespace json;
        // Keys and member names do not always follow from each other: PageCount is read from
        // "pages_count". That is why each key is given as text beside its member.
        return std::tuple{Field("count", &P::Count),
                          Field("next", &P::Next),
                          Field("previous", &P::Previous),
                          Field("current", &P::Current),
                          Field("pages_count", &P::PageCount),
                          Field("page_size", &P::PageSize),
                          Field("page_size_query_param", &P::PageSizeQueryParam),
                          Field("page_query_param", &P::PageQueryParam),
                          Field("results", &P::Results)};
    }
};

// The root record of the leaderboard document. Rank and Score are optional so that a missing value
// stays distinct from a real 0.
struct LeaderboardData {
    std::optional<int> Rank;
    std::optional<int> Score;
    LeaderboardPaginator Paginator;
    static constexpr auto Fields() {
        using namespace json;
        return std::tuple{Field("rank", &LeaderboardData::Rank), Field("score", &LeaderboardData::Score),
                          Field("paginator", &LeaderboardData::Paginator)};
    }
};

// The numbers matter as well as the names: GetEnum casts a JSON number straight to the enum, so 2
// becomes Poison. The fixed underlying type keeps that cast defined even for a number that has no
// enumerator.
enum class AttackType : std::int32_t { Physical = 0, Electric = 1, Poison = 2, Fire = 3 };
// The argument's value is unused; its type picks the overload. GetEnum calls EnumMembers(E{}) and
// so reaches the right table for any enum that has such a function in its own namespace.
constexpr auto EnumMembers(AttackType) {
    using enum AttackType;
    return json::EnumTable<AttackType>(
        {{Physical, "Physical"}, {Electric, "Electric"}, {Poison, "Poison"}, {Fire, "Fire"}});
}

// Values count up from 0 by position, DAMAGE being 0 and RESET_COOLDOWNS 6. Inserting an entry in
// the middle would shift the later ones and change what a numeric JSON value means in GetEnum.
enum class BoonType : std::int32_t {
    DAMAGE,
    DOUBLE_ATTACK,
    REDUCE_RESISTANCE,
    RESISTANCE,
    HEAL,
    HEALTH,
    RESET_COOLDOWNS
};
constexpr auto EnumMembers(BoonType) {
    using enum BoonType;
    // The match document writes these in lower case. GetEnum's comparison ignores case but not
    // underscores, so "double_attack" finds DOUBLE_ATTACK while "doubleattack" would not.
    return json::EnumTable<BoonType>({{DAMAGE, "DAMAGE"},
                                      {DOUBLE_ATTACK, "DOUBLE_ATTACK"},
                                      {REDUCE_RESISTANCE, "REDUCE_RESISTANCE"},
                                      {RESISTANCE, "RESISTANCE"},
                                      {HEAL, "HEAL"},
                                      {HEALTH, "HEALTH"},
                                      {RESET_COOLDOWNS, "RESET_COOLDOWNS"}});
}

// The values have gaps, so they must stay explicit. A JSON number 3 becomes
// Opponent_Choose_Attack, while a 4 would be cast to a value that has no name here.
enum class MatchState : std::int32_t {
    None = 0,
    Opponent_Choose_Attack = 3,
    Challenger_Attack = 6,
    Waiting_Accept = 14
};
constexpr auto EnumMembers(MatchState) {
    using enum MatchState;
    return json::EnumTable<MatchState>({{None, "None"},
                                        {Opponent_Choose_Attack, "Opponent_Choose_Attack"},
                                        {Challenger_Attack, "Challenger_Attack"},
                                        {Waiting_Accept, "Waiting_Accept"}});
}

struct Boon {
    // Value-initialised to 0, which is DAMAGE. GetEnum leaves it so when "type" is absent or null,
    // which makes a missing type look the same as a real DAMAGE.
    BoonType Type{};
    std::string Uid;
    std::string Title;
    static constexpr auto Fields() {
        using namespace json;
        // The type uses EnumRule::Camel, while MatchData's state uses EnumRule::Name; the document
        // has "damage" for the one and "Opponent_Choose_Attack" for the other. The hand-written
        // reader makes no such distinction and matches both without regard to case.
        return std::tuple{Field("type", &Boon::Type, EnumRule::Camel), Field("uid", &Boon::Uid),
                          Field("title", &Boon::Title)};
    }
};

// A flat record of 28 members, read twice per match document (challenger and opponent). It
// therefore accounts for 56 key look-ups in an iteration, more than the 39 of the match object
// around it.
struct OwnedAlien {
    // IsHealthy is a string although it looks like a flag: AlienJson writes "true" in quotes. A
    // bare JSON true would make get<std::string>() throw.
    std::string Name, IsHealthy;
    int HealthyTimeout = 0, UnhealthyDuration = 0;
    // UnhealthyUntil keeps its date as plain text. Only MatchData::Timestamp goes through date
    // parsing, so these two dates cost no more than other strings.
    std::string AlienUID, Key, UnhealthyUntil;
    int Health = 0;
    std::string InMatch, FirstAttackName;
    AttackType FirstAttackType{};
    int FirstAttackDamage = 0;
    std::string SecondAttackName;
    AttackType SecondAttackType{};
    int SecondAttackDamage = 0;
    std::string SpecialAttackName;
    AttackType SpecialAttackType{};
    int SpecialAttackDamage = 0, SpecialAttackCooldown = 0;
    std::string DefenseAttackName;
    int DefenseDamageReduction = 0, DefenseCooldown = 0;
    int ResistancePhysical = 0, ResistanceElectric = 0, ResistancePoison = 0, ResistanceFire = 0;
    int SkillPoints = 0, ActiveSkills = 0;
    static constexpr auto Fields() {
        using A = OwnedAlien;
        using namespace json;
        // The keys keep the document's own spelling, such as "defence_cooldown" for
        // DefenseCooldown and "healty_timeout" for HealthyTimeout. AlienJson and ManualAlien use
        // the same spellings, and the three must stay identical for both readers to fill the same
        // members.
        return std::tuple{Field("name", &A::Name),
                          Field("is_healthy", &A::IsHealthy),
                          Field("healty_timeout", &A::HealthyTimeout),
                          Field("unhealthy_duration", &A::UnhealthyDuration),
                          Field("alien_uid", &A::AlienUID),
                          Field("key", &A::Key),
                          Field("unhealthy_until", &A::UnhealthyUntil),
                          Field("health", &A::Health),
                          Field("in_match", &A::InMatch),
                          Field("first_attack_name", &A::FirstAttackName),
                          Field("first_attack_type", &A::FirstAttackType, EnumRule::Camel),
                          Field("first_attack_damage", &A::FirstAttackDamage),
                          Field("second_attack_name", &A::SecondAttackName),
                          Field("second_attack_type", &A::SecondAttackType, EnumRule::Camel),
                          Field("second_attack_damage", &A::SecondAttackDamage),
                          Field("special_attack_name", &A::SpecialAttackName),
                          Field("special_attack_type", &A::SpecialAttackType, EnumRule::Camel),
                          Field("special_attack_damage", &A::SpecialAttackDamage),
                          Field("special_attack_cooldown", &A::SpecialAttackCooldown),
                          Field("defence_attack_name", &A::DefenseAttackName),
                          Field("defence_damage_reduction", &A::DefenseDamageReduction),
                          Field("defence_cooldown", &A::DefenseCooldown),
                          Field("resistance_physical", &A::ResistancePhysical),
                          Field("resistance_electric", &A::ResistanceElectric),
                          Field("resistance_poison", &A::ResistancePoison),
                          Field("resistance_fire", &A::ResistanceFire),
                          Field("skill_points", &A::SkillPoints),
                          Field("active_skills", &A::ActiveSkills)};
    }
};

// The root record of the match document, with 39 members of mixed kinds: flags, numbers, strings,
// a date, an enum, lists and two nested records. It exercises more conversions than the
// leaderboard, which is mostly many copies of one small row.
struct MatchData {
    bool AFKChallenger = false, AFKOpponent = false;
    int AttackDamage = 0;
    json::TimePoint Timestamp{};
    std::string NameChallenger;
    int CooldownSpecialOpponent = 0, CooldownSpecialChallenger = 0, HealthOpponent = 0;
    bool ExtraDefenseChallenger = false;
    int CooldownDefenseChallenger = 0, CooldownDefenseOpponent = 0;
    std::string AlienEgg, AttackMove, PlayerChallenger;
    // Starts as None, a value the document does not use. The benchmarks test for
    // Opponent_Choose_Attack, so a state that was never read cannot pass for a good one.
    MatchState State = MatchState::None;
    int MaxHealthOpponent = 0;
    std::string PlayerOpponent, AlienChallenger;
    // Optional around the vector keeps a missing list (nullopt) apart from a present but empty
    // one.
    std::optional<std::vector<Boon>> BoonsChallenger;
    int MaxHealthChallenger = 0;
    bool ExtraDefenseOpponent = false;
    int HealthChallenger = 0;
    bool IsCriticalDamage = false, PendingDefenseChallenger = false, PendingDefenseOpponent = false;
    std::string AlienChallengerUID, AlienOpponentUID, Uid;
    std::optional<std::vector<std::string>> UpgradesChallenger;
    std::string AlienOpponent;
    std::optional<std::vector<Boon>> BoonsOpponent;
    std::optional<std::vector<std::string>> UpgradesOpponent;
    std::string NameOpponent;
    // Three states: yes, no and not known. The document covers two of them, with true for the
    // challenger and null for the opponent.
    std::optional<bool> HasChallengerBet, HasOpponentBet;
    bool ChallengerBetWon = false, OpponentBetWon = false;
    // AlienOpponentData is the last key in the document and the last one ManualMatch reads, which
    // makes its presence a useful check that reading got to the end.
    std::optional<OwnedAlien> AlienChallengerData, AlienOpponentData;

    static constexpr auto Fields() {
        using M = MatchData;
        using namespace json;
        // Listed in the same order as the keys in MatchText and the look-ups in ManualMatch.
        // Keeping the three in step makes it easy to see that no member is missing from one of
        // them.
        return std::tuple{Field("afk_challenger", &M::AFKChallenger),
                          Field("afk_opponent", &M::AFKOpponent),
                          Field("attack_damage", &M::AttackDamage),
                          Field("timestamp", &M::Timestamp),
                          Field("name_challenger", &M::NameChallenger),
                          Field("cooldown_special_opponent", &M::CooldownSpecialOpponent),
                          Field("cooldown_special_challenger", &M::CooldownSpecialChallenger),
                          Field("health_opponent", &M::HealthOpponent),
                          Field("extra_defense_challenger", &M::ExtraDefenseChallenger),
                          Field("cooldown_defense_challenger", &M::CooldownDefenseChallenger),
                          Field("cooldown_defense_opponent", &M::CooldownDefenseOpponent),
                          Field("alien_egg", &M::AlienEgg),
                          Field("attack_move", &M::AttackMove),
                          Field("player_challenger", &M::PlayerChallenger),
                          Field("state", &M::State, EnumRule::Name),
                          Field("max_health_opponent", &M::MaxHealthOpponent),
                          Field("player_opponent", &M::PlayerOpponent),
                          Field("alient_challenger", &M::AlienChallenger),
                          Field("boons_challenger", &M::BoonsChallenger),
                          Field("max_health_challenger", &M::MaxHealthChallenger),
                          Field("extra_defense_opponent", &M::ExtraDefenseOpponent),
                          Field("health_challenger", &M::HealthChallenger),
                          Field("is_critical_damage", &M::IsCriticalDamage),
                          Field("pending_defense_challenger", &M::PendingDefenseChallenger),
                          Field("pending_defense_opponent", &M::PendingDefenseOpponent),
                          Field("alien_challenger_uid", &M::AlienChallengerUID),
                          Field("alien_opponent_uid", &M::AlienOpponentUID),
                          Field("uid", &M::Uid),
                          Field("upgrades_challenger", &M::UpgradesChallenger),
                          Field("alien_opponent", &M::AlienOpponent),
                          Field("boons_opponent", &M::BoonsOpponent),
                          Field("upgrades_opponent", &M::UpgradesOpponent),
                          Field("name_opponent", &M::NameOpponent),
                          Field("has_challenger_bet", &M::HasChallengerBet),
                          Field("has_opponent_bet", &M::HasOpponentBet),
                          Field("challenger_bet_won", &M::ChallengerBetWon),
                          Field("opponent_bet_won", &M::OpponentBetWon),
                          Field("alien_challenger_data", &M::AlienChallengerData),
                          Field("alien_opponent_data", &M::AlienOpponentData)};
    }
};

// ---- The documents, written by hand so the mapping layer does not shape its own input.

std::string LeaderboardText() {
    // Created explicitly as an array, since a default-constructed nlohmann value is null.
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (int i = 0; i < 100; ++i) {
        // A braced list whose elements are all pairs starting with a string becomes a JSON object.
        // Row 0 gets 100000 points and rank "1"; row 99 gets 100000 - 99 * 37 = 96337 points and
        // rank "100". Adding i to 1000000 keeps the uid suffix at seven digits in every row.
        results.push_back({{"name", "player_" + std::to_string(i)},
                           {"points", 100000 - i * 37},
                           {"rank", std::to_string(i + 1)},
                           {"uid", "5f0c6a2e-" + std::to_string(1000000 + i)}});
    }
    // The ordered type writes the keys in the order given here. The paging values agree with each
    // other: 2400 entries at 100 a page make 24 pages, and page 2 has page 3 as its next and page
    // 1 as its previous.
    nlohmann::ordered_json page = {{"rank", 12},
                                   {"score", 4567},
                                   {"paginator",
                                    {{"count", 2400},
                                     {"next", "https://example.test/leaderboard/?page=3&page_size=100"},
                                     {"previous", "https://example.test/leaderboard/?page=1&page_size=100"},
                                     {"current", 2},
                                     {"pages_count", 24},
                                     {"page_size", 100},
                                     {"page_size_query_param", "page_size"},
                                     {"page_query_param", "page"},
                                     {"results", results}}}};
    // Without an indent argument dump() gives compact text, so the byte rates are not inflated by
    // white space.
    return page.dump();
}

// The name goes into several values, so the two aliens of a match differ: "zaptail" gives the uid
// "a1b2c3d4-zaptail" and the key "zaptail_key". The attack types are in lower case, which makes
// the readers match them to the enum's capitalised names.
nlohmann::ordered_json AlienJson(const std::string& name) {
    return {{"name", name},
            {"is_healthy", "true"},
            {"healty_timeout", 0},
            {"unhealthy_duration", 3600},
            {"alien_uid", "a1b2c3d4-" + name},
            {"key", name + "_key"},
            {"unhealthy_until", "2026-01-02T03:04:05Z"},
            {"health", 120},
            {"in_match", "true"},
            {"first_attack_name", "Bite"},
            {"first_attack_type", "physical"},
            {"first_attack_damage", 18},
            {"second_attack_name", "Pulse"},
            {"second_attack_type", "electric"},
            {"second_attack_damage", 22},
            {"special_attack_name", "Venom"},
            {"special_attack_type", "poison"},
            {"special_attack_damage", 40},
            {"special_attack_cooldown", 3},
            {"defence_attack_name", "Shell"},
            {"defence_damage_reduction", 50},
            {"defence_cooldown", 2},
            {"resistance_physical", 10},
            {"resistance_electric", 5},
            {"resistance_poison", 0},
            {"resistance_fire", 15},
            {"skill_points", 4},
            {"active_skills", 2}};
}

std::string MatchText() {
    // Called with "c" and "o", so each side's boons have their own uids, such as "c-boon-0" and
    // "o-boon-0".
    const auto boons = [](const std::string& side) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        const char* types[] = {"damage", "heal", "double_attack"};
        for (int i = 0; i < 3; ++i) {
            list.push_back({{"type", types[i]},
                            {"uid", side + "-boon-" + std::to_string(i)},
                            {"title", "Boon " + std::to_string(i)}});
        }
        return list;
    };
    // The braces decide between object and array: {"Boon 1", "Boon 2"} becomes an array because
    // its elements are plain strings and not key-value pairs. The null for "has_opponent_bet" is
    // deliberate input for the optional path, and the empty "alien_egg" shows that an empty string
    // is still a present value.
    nlohmann::ordered_json match = {{"afk_challenger", false},
                                    {"afk_opponent", false},
                                    {"attack_damage", 24},
                                    {"timestamp", "2026-01-02T03:04:05.123456Z"},
                                    {"name_challenger", "challenger_name"},
                                    {"cooldown_special_opponent", 1},
                                    {"cooldown_special_challenger", 0},
                                    {"health_opponent", 77},
                                    {"extra_defense_challenger", false},
                                    {"cooldown_defense_challenger", 2},
                                    {"cooldown_defense_opponent", 0},
                                    {"alien_egg", ""},
                                    {"attack_move", "special"},
                                    {"player_challenger", "uid-challenger-0001"},
                                    {"state", "Opponent_Choose_Attack"},
                                    {"max_health_opponent", 120},
                                    {"player_opponent", "uid-opponent-0002"},
                                    {"alient_challenger", "zaptail"},
                                    {"boons_challenger", boons("c")},
                                    {"max_health_challenger", 130},
                                    {"extra_defense_opponent", true},
                                    {"health_challenger", 101},
                                    {"is_critical_damage", true},
                                    {"pending_defense_challenger", false},
                                    {"pending_defense_opponent", true},
                                    {"alien_challenger_uid", "alien-c-1"},
                                    {"alien_opponent_uid", "alien-o-2"},
                                    {"uid", "match-000123"},
                                    {"upgrades_challenger", {"Boon 1", "Boon 2"}},
                                    {"alien_opponent", "shroom"},
                                    {"boons_opponent", boons("o")},
                                    {"upgrades_opponent", {"Boon 0"}},
                                    {"name_opponent", "opponent_name"},
                                    {"has_challenger_bet", true},
                                    {"has_opponent_bet", nullptr},
                                    {"challenger_bet_won", false},
                                    {"opponent_bet_won", false},
                                    {"alien_challenger_data", AlienJson("zaptail")},
                                    {"alien_opponent_data", AlienJson("shroom")}};
    return match.dump();
}

// Built on the first call and then kept for the whole run, so every leaderboard case reads the
// very same bytes and later calls cost only a reference.
const std::string& Leaderboard() {
    static const std::string text = LeaderboardText();
    return text;
}
// Shared in the same way by all the match cases, including the parse-only and map-only ones, which
// makes their times comparable.
const std::string& Match() {
    static const std::string text = MatchText();
    return text;
}

// ---- Hand-written reading over nlohmann, the way code without the mapping layer would do it:
// look each key up, skip absent and null ones, convert with get<T>().

template <class J, class T>
void Get(const J& object, const char* key, T& out) {
    // find() gives end() for a missing key and also when the value is not an object at all, so
    // either case leaves `out` as it was. The two J types search differently: nlohmann::json looks
    // in a sorted map, while ordered_json scans a vector of pairs from the front.
    const auto it = object.find(key);
    // A present value of an unsuitable kind, such as a string for an int, makes get<T>() throw.
    // The word template is needed because the iterator's type depends on J.
    if (it != object.end() && !it->is_null()) out = it->template get<T>();
}

// Differs from Get in its treatment of null: null clears `out`, while an absent key leaves it
// alone. On a fresh record both give nullopt; on a reused one an old value would survive an absent
// key.
template <class J, class T>
void GetOptional(const J& object, const char* key, std::optional<T>& out) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_null()) {
        out.reset();
    } else {
        // T may be a whole container: for the upgrades it is std::vector<std::string>, which
        // nlohmann converts in one call.
        out = it->template get<T>();
    }
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Settles most mismatches without looking at the letters: "heal" (4) is rejected against
    // "HEALTH" (6) here.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative arguments other than EOF, and a plain char can be
        // negative for bytes above 127, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Accepts an enum as a number or as text. An absent or null key keeps the default, whereas text
// that names no member raises an error, so a typing mistake in the document cannot pass as a
// default.
template <class E, class J>
void GetEnum(const J& object, const char* key, E& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (it->is_number()) {
        // The number is not looked up in the table: 3 gives Fire for an AttackType, and a number
        // without an enumerator is stored as it is.
        out = static_cast<E>(it->template get<int>());
        return;
    }
    // Takes a reference to the string held in the DOM, which saves a copy per enum. It throws when
    // the value is neither a number nor a string, for example a boolean.
    const auto& text = it->template get_ref<const std::string&>();
    // A linear search, cheap for tables of four to seven entries. For "electric" the entry
    // "Electric" matches once case is ignored.
    for (const auto& entry : EnumMembers(E{})) {
        if (EqualIgnoringCase(entry.Text, text)) {
            out = entry.Value;
            return;
        }
    }
    throw std::runtime_error("unknown member");
}

template <class J>
void GetTime(const J& object, const char* key, json::TimePoint& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    // The date is parsed by json::ParseDateTime and not by nlohmann, so this baseline includes the
    // cost of that function.
    const auto time = json::ParseDateTime(it->template get_ref<const std::string&>());
    // An empty result becomes an exception, in line with GetEnum: unreadable text is an error,
    // while a missing key is not.
    if (!time) throw std::runtime_error("bad date");
    out = *time;
}

// Copies every value out of the DOM into the record. The caller can therefore pass a temporary
// parse result, which is gone by the time the returned record is used.
template <class J>
LeaderboardData ManualLeaderboard(const J& root) {
    LeaderboardData data;
    GetOptional(root, "rank", data.Rank);
    GetOptional(root, "score", data.Score);
    // When the paginator is absent or not an object, the record keeps its empty defaults. The
    // benchmark then notices, as it finds 0 rows instead of 100.
    if (const auto it = root.find("paginator"); it != root.end() && it->is_object()) {
        // A reference, not a copy: copying here would duplicate all 100 rows of the DOM and add
        // that to the measured time.
        const J& p = *it;
        auto& page = data.Paginator;
        Get(p, "count", page.Count);
        GetOptional(p, "next", page.Next);
        GetOptional(p, "previous", page.Previous);
        Get(p, "current", page.Current);
        Get(p, "pages_count", page.PageCount);
        Get(p, "page_size", page.PageSize);
        Get(p, "page_size_query_param", page.PageSizeQueryParam);
        Get(p, "page_query_param", page.PageQueryParam);
        if (const auto rows = p.find("results"); rows != p.end() && rows->is_array()) {
            // Reserves once for the known row count, so the vector does not grow and move its rows
            // several times on the way to 100.
            page.Results.reserve(rows->size());
            for (const auto& row : *rows) {
                // A new record per row, so a key missing from one row gives a default and not the
                // value of the row before it.
                LeaderboardResult result;
                Get(row, "name", result.Name);
                Get(row, "points", result.Points);
                Get(row, "rank", result.Rank);
                Get(row, "uid", result.Uid);
                page.Results.push_back(std::move(result));
            }
        }
    }
    return data;
}

// Absent, null and non-array values all give nullopt, while [] gives an empty vector inside the
// optional. A wrong kind is passed over quietly here, unlike in Get, which throws.
template <class J>
std::optional<std::vector<Boon>> ManualBoons(const J& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return std::nullopt;
    std::vector<Boon> boons;
    boons.reserve(it->size());
    for (const auto& element : *it) {
        Boon boon;
        GetEnum(element, "type", boon.Type);
        Get(element, "uid", boon.Uid);
        Get(element, "title", boon.Title);
        // Moving hands over the uid and title strings without copying them; `boon` is not used
        // again before the next pass makes a new one.
        boons.push_back(std::move(boon));
    }
    return boons;
}

// Follows the same rule as ManualBoons for a whole record: anything but an object gives nullopt.
// An empty object still gives an alien, with every member at its default.
template <class J>
std::optional<OwnedAlien> ManualAlien(const J& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return std::nullopt;
    // Binds to the nested object inside the DOM, so the 28 look-ups below search that object and
    // not the whole match.
    const J& j = *it;
    OwnedAlien a;
    Get(j, "name", a.Name);
    Get(j, "is_healthy", a.IsHealthy);
    Get(j, "healty_timeout", a.HealthyTimeout);
    Get(j, "unhealthy_duration", a.UnhealthyDuration);
    Get(j, "alien_uid", a.AlienUID);
    Get(j, "key", a.Key);
    Get(j, "unhealthy_until", a.UnhealthyUntil);
    Get(j, "health", a.Health);
    Get(j, "in_match", a.InMatch);
    Get(j, "first_attack_name", a.FirstAttackName);
    GetEnum(j, "first_attack_type", a.FirstAttackType);
    Get(j, "first_attack_damage", a.FirstAttackDamage);
    Get(j, "second_attack_name", a.SecondAttackName);
    GetEnum(j, "second_attack_type", a.SecondAttackType);
    Get(j, "second_attack_damage", a.SecondAttackDamage);
    Get(j, "special_attack_name", a.SpecialAttackName);
    GetEnum(j, "special_attack_type", a.SpecialAttackType);
    Get(j, "special_attack_damage", a.SpecialAttackDamage);
    Get(j, "special_attack_cooldown", a.SpecialAttackCooldown);
    Get(j, "defence_attack_name", a.DefenseAttackName);
    Get(j, "defence_damage_reduction", a.DefenseDamageReduction);
    Get(j, "defence_cooldown", a.DefenseCooldown);
    Get(j, "resistance_physical", a.ResistancePhysical);
    Get(j, "resistance_electric", a.ResistanceElectric);
    Get(j, "resistance_poison", a.ResistancePoison);
    Get(j, "resistance_fire", a.ResistanceFire);
    Get(j, "skill_points", a.SkillPoints);
    Get(j, "active_skills", a.ActiveSkills);
    return a;
}

// Look-ups run in document order, which matters for ordered_json: finding the n-th key takes n
// comparisons, so the 39 keys here take 1 + 2 + ... + 39 = 780. With nlohmann::json each look-up
// takes only a handful, at the price of building a map while parsing.
template <class J>
MatchData ManualMatch(const J& j) {
    MatchData m;
    Get(j, "afk_challenger", m.AFKChallenger);
    Get(j, "afk_opponent", m.AFKOpponent);
    Get(j, "attack_damage", m.AttackDamage);
    GetTime(j, "timestamp", m.Timestamp);
    Get(j, "name_challenger", m.NameChallenger);
    Get(j, "cooldown_special_opponent", m.CooldownSpecialOpponent);
    Get(j, "cooldown_special_challenger", m.CooldownSpecialChallenger);
    Get(j, "health_opponent", m.HealthOpponent);
    Get(j, "extra_defense_challenger", m.ExtraDefenseChallenger);
    Get(j, "cooldown_defense_challenger", m.CooldownDefenseChallenger);
    Get(j, "cooldown_defense_opponent", m.CooldownDefenseOpponent);
    Get(j, "alien_egg", m.AlienEgg);
    Get(j, "attack_move", m.AttackMove);
    Get(j, "player_challenger", m.PlayerChallenger);
    GetEnum(j, "state", m.State);
    Get(j, "max_health_opponent", m.MaxHealthOpponent);
    Get(j, "player_opponent", m.PlayerOpponent);
    Get(j, "alient_challenger", m.AlienChallenger);
    m.BoonsChallenger = ManualBoons(j, "boons_challenger");
    Get(j, "max_health_challenger", m.MaxHealthChallenger);
    Get(j, "extra_defense_opponent", m.ExtraDefenseOpponent);
    Get(j, "health_challenger", m.HealthChallenger);
    Get(j, "is_critical_damage", m.IsCriticalDamage);
    Get(j, "pending_defense_challenger", m.PendingDefenseChallenger);
    Get(j, "pending_defense_opponent", m.PendingDefenseOpponent);
    Get(j, "alien_challenger_uid", m.AlienChallengerUID);
    Get(j, "alien_opponent_uid", m.AlienOpponentUID);
    Get(j, "uid", m.Uid);
    // Goes through GetOptional because strings need no hand-written conversion; the boons need
    // ManualBoons, as nlohmann knows nothing of the Boon record.
    GetOptional(j, "upgrades_challenger", m.UpgradesChallenger);
    Get(j, "alien_opponent", m.AlienOpponent);
    m.BoonsOpponent = ManualBoons(j, "boons_opponent");
    GetOptional(j, "upgrades_opponent", m.UpgradesOpponent);
    Get(j, "name_opponent", m.NameOpponent);
    GetOptional(j, "has_challenger_bet", m.HasChallengerBet);
    GetOptional(j, "has_opponent_bet", m.HasOpponentBet);
    Get(j, "challenger_bet_won", m.ChallengerBetWon);
    Get(j, "opponent_bet_won", m.OpponentBetWon);
    m.AlienChallengerData = ManualAlien(j, "alien_challenger_data");
    m.AlienOpponentData = ManualAlien(j, "alien_opponent_data");
    return m;
}

// ---- Benchmarks.

void LeaderboardMapping(benchmark::State& state) {
    for (auto _ : state) {
        auto page = json::Read<LeaderboardData>(Leaderboard());
        // HasValue() is tested first because the next condition looks inside the result. The row
        // count then confirms that the nested records were filled and not just the root.
        if (!page.HasValue() || page->Paginator.Results.size() != 100)
            state.SkipWithError("leaderboard not read");
        // Makes the compiler treat the record as used, so it cannot drop the reading whose result
        // nobody needs.
        benchmark::DoNotOptimize(page);
    }
    // Turns the time into a byte rate. Both leaderboard readers count the same text, so their
    // rates compare as directly as their times.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Leaderboard().size()));
}

template <class J>
void LeaderboardNlohmann(benchmark::State& state) {
    for (auto _ : state) {
        // Parsing and look-ups are timed together, as json::Read also starts from text. The DOM is
        // a temporary, so its destruction falls within the iteration too.
        auto page = ManualLeaderboard(J::parse(Leaderboard()));
        if (page.Paginator.Results.size() != 100) state.SkipWithError("leaderboard not read");
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Leaderboard().size()));
}

void MatchMapping(benchmark::State& state) {
    for (auto _ : state) {
        auto match = json::Read<MatchData>(Match());
        // The three conditions test the result itself, an enum that must differ from its default,
        // and the nested record at the end of the document.
        if (!match.HasValue() || match->State != MatchState::Opponent_Choose_Attack ||
            !match->AlienOpponentData) {
            state.SkipWithError("match not read");
        }
        benchmark::DoNotOptimize(match);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Match().size()));
}

template <class J>
void MatchNlohmann(benchmark::State& state) {
    for (auto _ : state) {
        // A malformed document would make J::parse throw, and an unlisted enum text or a bad date
        // would do the same inside ManualMatch, so reaching the check below already means that the
        // conversions succeeded.
        auto match = ManualMatch(J::parse(Match()));
        if (match.State != MatchState::Opponent_Choose_Attack || !match.AlienOpponentData) {
            state.SkipWithError("match not read");
        }
        benchmark::DoNotOptimize(match);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Match().size()));
}

// The two halves of the mapping cost, for reading the figures above.
void MatchParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        // The value is destroyed at the end of each pass, so the figure includes freeing the
        // parsed document as well as building it.
        auto value = json::Parse(Match());
        benchmark::DoNotOptimize(value);
    }
}

void MatchMapOnly(benchmark::State& state) {
    // Parsed once, outside the loop, so that only the mapping is timed. Dereferencing without a
    // test relies on the text being valid JSON, which holds because MatchText produces it with
    // dump().
    const json::Json value = *json::Parse(Match());
    for (auto _ : state) {
        // The DOM is const, so each iteration maps the same unchanged input.
        auto match = json::ReadJson<MatchData>(value);
        benchmark::DoNotOptimize(match);
    }
}

BENCHMARK(LeaderboardMapping);
// The baseline runs once per DOM type: this one keeps object members in a std::map sorted by key,
// the next in insertion order. The mapping case can then be compared with either.
BENCHMARK_TEMPLATE(LeaderboardNlohmann, nlohmann::json);
BENCHMARK_TEMPLATE(LeaderboardNlohmann, nlohmann::ordered_json);
BENCHMARK(MatchMapping);
BENCHMARK_TEMPLATE(MatchNlohmann, nlohmann::json);
BENCHMARK_TEMPLATE(MatchNlohmann, nlohmann::ordered_json);
BENCHMARK(MatchParseOnly);
BENCHMARK(MatchMapOnly);

}  // namespace

// Stands outside the unnamed namespace because it defines main(), which must be a global function.
BENCHMARK_MAIN();
