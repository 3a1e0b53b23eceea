#pragma once
// MatchData: the live match, read from the match document ("matches/<match id>") that the
// server alone writes. One live instance lives under FirestoreData and is changed in place by
// SetMatchData, so every holder of it sees the latest state. Main thread only: the setters
// start routines and the events update screens.
//
// JSON: the keys are the document's, misspellings included ("alient_challenger"); a missing
// key leaves the field at its default (false, 0, empty or absent text, absent array, None,
// undecided). "uid", "has_challenger_bet" and "has_opponent_bet" are read through SetUid and
// the bet setters, with their side effects. A "state" or boon value of the wrong JSON type, or
// a state that names no member, fails the whole read. Read documents with Read or ReadJson, which start
// the betting notifications a record schedules only once the whole document has been read.
//
// Betting notifications: a bet setter whose value differs from the stored one (presence and
// value) stores it and schedules InvokeBettingStateChanges on the one hidden routine host that
// every record shares (an object of the active scene, made when none is alive). One frame
// later it raises DataEvents.OnChallengerBettingStateChanged with the value set when the
// changed side is the local player's (IsPlayerOne, as it stands then), else
// OnOpponentBettingStateChanged. A notification still pending when the host's scene unloads is
// dropped; without an engine nothing is scheduled. A record destroyed before its notification
// runs is judged by the challenger name it last had.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/match/Boon.h"
#include "core/match/MatchState.h"
#include "core/records/OwnedAlien.h"
#include "engine/Routine.h"
#include "platform/json/Field.h"
#include "platform/json/Json.h"
#include "platform/json/Result.h"

namespace vxc {

class MatchData : public std::enable_shared_from_this<MatchData> {
public:
    // Blank: every field at its default.
    MatchData();
    // A copy of `source` (a blank record when null): every document field; the id and the two
    // bet flags through their setters (so the copy writes CachedAPIData.MatchUid and schedules
    // betting notifications of its own); the two aliens as OwnedAlien::CopyStatsOf copies,
    // absent ones staying absent.
    explicit MatchData(const MatchData* source);
    ~MatchData();
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;

    // Reads a document's JSON text (or value): a record, no record for null or blank input, or
    // a failure naming where the document went wrong. A failed read schedules nothing.
    static platform::json::Result<std::shared_ptr<MatchData>> Read(std::string_view jsonText);
    static platform::json::Result<std::shared_ptr<MatchData>> ReadJson(const platform::json::Json& json);

    bool AFKChallenger = false;
    bool AFKOpponent = false;
    std::int32_t AttackDamage = 0;
    // Carried, not interpreted; absent while the server's time stamp is pending.
    std::optional<platform::json::TimePoint> Timestamp;
    std::optional<std::string> NameChallenger;
    std::int32_t CooldownSpecialOpponent = 0;
    std::int32_t CooldownSpecialChallenger = 0;
    std::int32_t HealthOpponent = 0;
    bool ExtraDefenseChallenger = false;
    std::int32_t CooldownDefenseChallenger = 0;
    std::int32_t CooldownDefenseOpponent = 0;
    std::string AlienEgg;
    // "first", "second", "special" or "defense".
    std::string AttackMove;
    std::string PlayerChallenger;
    MatchState State = MatchState::None;
    std::int32_t MaxHealthOpponent = 0;
    std::string PlayerOpponent;
    // Species key of the challenger's pick; empty until picked.
    std::string AlienChallenger;
    std::optional<std::vector<Boon>> BoonsChallenger;
    std::int32_t MaxHealthChallenger = 0;
    bool ExtraDefenseOpponent = false;
    std::int32_t HealthChallenger = 0;
    bool IsCriticalDamage = false;
    bool PendingDefenseChallenger = false;
    bool PendingDefenseOpponent = false;
    std::string AlienChallengerUID;
    std::string AlienOpponentUID;
    std::optional<std::vector<std::string>> UpgradesChallenger;
    std::string AlienOpponent;
    std::optional<std::vector<Boon>> BoonsOpponent;
    std::optional<std::vector<std::string>> UpgradesOpponent;
    std::optional<std::string> NameOpponent;
    bool ChallengerBetWon = false;
    bool OpponentBetWon = false;
    // Filled by the client from its own alien fetches, never from the document.
    std::shared_ptr<OwnedAlien> AlienChallengerData;
    std::shared_ptr<OwnedAlien> AlienOpponentData;

    // The match id.
    const std::string& GetUid() const { return _uid; }
    // Ignores an empty id; otherwise stores it and makes it the current match id
    // (LocalDataStorage.CachedAPIData.MatchUid).
    void SetUid(const std::string& uid);

    // Absent: undecided; true: bets; false: declines. See the betting notifications above.
    std::optional<bool> GetHasChallengerBet() const { return _hasChallengerBet; }
    void SetHasChallengerBet(std::optional<bool> value);
    std::optional<bool> GetHasOpponentBet() const { return _hasOpponentBet; }
    void SetHasOpponentBet(std::optional<bool> value);

    // The signed-in player's name equals NameChallenger exactly (letter case counts; two
    // absent names are equal).
    bool IsPlayerOne() const;
    // The local side's species key is not empty.
    bool AlreadyPicked() const;
    // Either side surrendered.
    bool HasEnemySurrendered() const;
    // The local side's pending defense, and the other side's.
    bool DoIHaveDefense() const;
    bool DoesEnemyHaveDefense() const;

    // Makes this record equal to `matchData`: the document fields are copied (arrays as
    // copies), the id through SetUid (an empty one keeps this record's), the bet flags through
    // their setters; the two aliens become the given ones, null included. Then, when this
    // record has an id, raises DataEvents.OnMatchDataChanged with it. A null source throws
    // std::invalid_argument("matchData") and changes nothing.
    void SetMatchData(const std::shared_ptr<const MatchData>& matchData,
                      std::shared_ptr<OwnedAlien> alienChallengerData = nullptr,
                      std::shared_ptr<OwnedAlien> alienOpponentData = nullptr);

    // The object name of the shared routine host.
    static constexpr char ROUTINE_HOST_NAME[] = "MatchDataRoutineHost";

    static constexpr auto Fields() {
        using namespace platform::json;
        using M = MatchData;
        return std::tuple{
            Field("afk_challenger", &M::AFKChallenger),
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
            Property("uid", &M::GetUid, &M::SetUid),
            Field("upgrades_challenger", &M::UpgradesChallenger),
            Field("alien_opponent", &M::AlienOpponent),
            Field("boons_opponent", &M::BoonsOpponent),
            Field("upgrades_opponent", &M::UpgradesOpponent),
            Field("name_opponent", &M::NameOpponent),
            Property("has_challenger_bet", &M::GetHasChallengerBet, &M::SetHasChallengerBet),
            Property("has_opponent_bet", &M::GetHasOpponentBet, &M::SetHasOpponentBet),
            Field("challenger_bet_won", &M::ChallengerBetWon),
            Field("opponent_bet_won", &M::OpponentBetWon),
        };
    }

private:
    // What a pending notification needs of its record; outlives the record.
    struct BettingSource;
    struct PendingNotification {
        std::optional<bool> value;
        bool isChallenger;
    };

    void CallBettingRoutine(std::optional<bool> value, bool isChallenger);
    static engine::Routine InvokeBettingStateChanges(std::shared_ptr<const BettingSource> source,
                                                     std::optional<bool> value, bool isChallenger);
    void StartPendingNotifications();

    std::string _uid;
    std::optional<bool> _hasChallengerBet;
    std::optional<bool> _hasOpponentBet;
    std::shared_ptr<BettingSource> _bettingSource;
    // Held back while the record is being read (see Read).
    std::vector<PendingNotification> _heldNotifications;
    bool _holdNotifications = false;
};

}  // namespace vxc
