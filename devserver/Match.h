#pragma once
// One match between a player and the scripted opponent, as the server plays it: the match states
// from acceptance to the result, turns with damage, defence, a special attack and cooldowns, a boon
// round after rounds 1, 3, 6, 9, ..., the forward nudges, time-outs and surrender.
//
// Rules (the local combat rules of the game):
// - An attack deals the alien's damage for it plus 2 for every "Attack +2"-style DAMAGE boon of
//   its side. A side with a defence raised takes ceil(damage x reduction / 100); the defence is
//   then spent. Health never goes below 0; reaching 0 ends the match with the attacker's win.
// - A defence is a move of its own in the side's turn (the state does not change), so the side
//   may attack after it. Special and defence have cooldowns in rounds; each round end lowers
//   every cooldown above 0 by one.
// - An attack stays in the document (Challenger_Attack / Opponent_Attack) until the forward
//   request for that state arrives or the dwell time passes. Ready lasts its own time (the
//   client's 10-second match-start countdown, in which both bet); a forward before its end waits.
// - A turn that runs out deals nothing, marks the side idle, and passes the turn.
// - The scripted opponent thinks for a while, defends whenever its defence is ready, and then
//   attacks: with its special ready, the special with chance 1/2, else first or second with 1/2
//   each. Its bet follows the player's (it bets when the player does). Its draws are seeded.
//
// Not thread-safe: the world's lock guards it.

#include <array>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "devserver/Durations.h"

namespace vxc::devserver {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

enum class MatchState : std::int32_t {
    None = 0,
    Opponent_Choose = 1,
    Challenger_Choose = 2,
    Opponent_Choose_Attack = 3,
    Challenger_Choose_Attack = 4,
    Opponent_Attack = 5,
    Challenger_Attack = 6,
    Opponent_Won = 7,
    Challenger_Won = 8,
    Choose_Boon = 9,
    Ready = 10,
    Default_Loss = 11,
    Challenger_Surrender = 12,
    Opponent_Surrender = 13,
    Waiting_Accept = 14,
};

const char* StateName(MatchState state);
// A member name in any letter case, or its number.
std::optional<MatchState> StateFromText(const std::string& text);

// The picked alien as the match uses it.
struct Fighter {
    std::string alienUid;
    std::string speciesKey;
    int health = 0;
    int maxHealth = 0;
    int firstDamage = 0;
    int secondDamage = 0;
    int specialDamage = 0;
    int specialCooldown = 0;
    int defenceReduction = 100;
    int defenceCooldown = 0;
};

struct MatchSide {
    std::string playerId;
    std::string name;
    bool scripted = false;
    bool accepted = false;
    std::optional<Fighter> fighter;
    // Picked for the player when the pick time runs out.
    std::optional<Fighter> fallback;
    int cooldownSpecial = 0;
    int cooldownDefence = 0;
    bool pendingDefence = false;
    bool afk = false;
    int damageBonus = 0;
    std::optional<bool> bet;
    Json offeredBoons = Json::array();
    std::optional<std::string> chosenBoon;
    std::vector<std::string> upgrades;
};

class Match {
public:
    static constexpr int CHALLENGER = 0;
    static constexpr int OPPONENT = 1;

    Match(std::string id, bool arena, std::array<MatchSide, 2> sides, std::vector<Json> boons, int betAmount,
          int betCommission, std::uint64_t seed, const Durations& durations, Clock::time_point now);

    const std::string& Id() const { return _id; }
    bool Arena() const { return _arena; }
    MatchState State() const { return _state; }
    bool Ended() const;
    // The side that won, none for a default loss.
    std::optional<int> Winner() const { return _winner; }
    // The side of a player, none when not in the match.
    std::optional<int> SideOf(const std::string& playerId) const;
    const MatchSide& Side(int side) const { return _sides[side]; }
    int BetAmount() const { return _betAmount; }
    int BetCommission() const { return _betCommission; }
    bool BetsPlaced() const { return _sides[0].bet == true && _sides[1].bet == true; }

    // Player operations; each throws HttpError when the state or the input does not allow it.
    void Accept(int side, Clock::time_point now);
    void Pick(int side, Fighter fighter, Clock::time_point now);
    // "first", "second", "special" or "defense".
    void Act(int side, const std::string& action, Clock::time_point now);
    void ChooseBoon(int side, const std::string& boonUid, Clock::time_point now);
    void Forward(int side, const std::string& stateText, Clock::time_point now);
    void Surrender(int side, Clock::time_point now);
    void Bet(int side, bool accept, Clock::time_point now);

    // Time-outs, dwell ends and the scripted opponent's moves; true when the document changed.
    bool Tick(Clock::time_point now);

    // The match document, "matches/{id}".
    Json Document() const;

private:
    int Other(int side) const { return 1 - side; }
    bool IsChooseAttack(int side) const;
    void Enter(MatchState state, Clock::time_point now);
    void EnterTurn(int side, Clock::time_point now);
    void Attack(int side, const std::string& move, Clock::time_point now);
    void Defend(int side);
    void AfterAttack(int side, Clock::time_point now);
    void EndRound(Clock::time_point now);
    void FinishBoonRound(Clock::time_point now);
    void ScriptedMove(int side, Clock::time_point now);
    Clock::time_point ThinkEnd(Clock::time_point now) const;

    std::string _id;
    bool _arena;
    std::array<MatchSide, 2> _sides;
    std::vector<Json> _boons;
    int _betAmount;
    int _betCommission;
    std::mt19937_64 _random;
    Durations _durations;

    MatchState _state = MatchState::Waiting_Accept;
    std::optional<int> _winner;
    int _round = 0;
    std::string _attackMove;
    int _attackDamage = 0;
    // Time-out of the running phase, and the end of an attack's or Ready's dwell.
    Clock::time_point _deadline;
    std::optional<Clock::time_point> _dwellEnd;
    // When the scripted opponent makes its next move.
    std::optional<Clock::time_point> _scriptedAt;
    std::chrono::system_clock::time_point _changedAt;
};

}  // namespace vxc::devserver
