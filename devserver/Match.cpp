/*
 * Plays one match as a state machine driven from two directions: player calls that check the state
 * before they act, and Tick, which compares the caller's clock with stored times. Phase changes go
 * through Enter, which sets the new phase's timers, so the code after it relies on those being
 * fresh. A round is the challenger's turn, then the opponent's; AfterAttack passes the turn on and
 * EndRound closes the round, at times with a boon phase between. Two clocks are in use: the steady
 * one passed in as now for timing, and the system clock for the timestamp that Document sends out.
 */
#include "devserver/Match.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "devserver/HttpError.h"

namespace vxc::devserver {
namespace {

// Indexed by the numeric value of MatchState, so the order here must follow the enum: entry 4 is
// Challenger_Choose_Attack. A new state needs its name at the same position and a larger array
// size.
constexpr std::array<const char*, 15> STATE_NAMES = {"None",
                                                     "Opponent_Choose",
                                                     "Challenger_Choose",
                                                     "Opponent_Choose_Attack",
                                                     "Challenger_Choose_Attack",
                                                     "Opponent_Attack",
                                                     "Challenger_Attack",
                                                     "Opponent_Won",
                                                     "Challenger_Won",
                                                     "Choose_Boon",
                                                     "Ready",
                                                     "Default_Loss",
                                                     "Challenger_Surrender",
                                                     "Opponent_Surrender",
                                                     "Waiting_Accept"};

// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// UTC in whole seconds, so two changes within one second give the same text. The result has 20
// characters and fits the buffer with its terminator.
std::string IsoTime(std::chrono::system_clock::time_point at) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The defended share of an attack, rounded up as the game rounds it.
int DamageTaken(int damage, bool defended, int reduction) {
    if (!defended) return damage;
    // The reduction is the percentage that still gets through, so a lower number is the stronger
    // defence: 15 damage at 50 gives 7.5, rounded up to 8. At 100 the hit lands whole, at 0
    // nothing does.
    return static_cast<int>(std::ceil(static_cast<float>(damage) * (static_cast<float>(reduction) / 100.0f)));
}

// Gives 0, not null, while the side has not picked. The member pointer lets one helper serve both
// health and maxHealth.
Json FighterNull(const std::optional<Fighter>& f, int Fighter::*member) {
    return f ? Json((*f).*member) : Json(0);
}

}  // namespace

// A value outside the enum reads as "None". The cast to an unsigned type turns a negative value
// into a huge index, so the one comparison covers both ends.
const char* StateName(MatchState state) {
    auto index = static_cast<std::size_t>(state);
    return index < STATE_NAMES.size() ? STATE_NAMES[index] : "None";
}

// Names match in any case, numbers only in their plain decimal form: "challenger_won" and "8" both
// give Challenger_Won, while "08" gives nothing.
std::optional<MatchState> StateFromText(const std::string& text) {
    const std::string lower = Lower(text);
    for (std::size_t i = 0; i < STATE_NAMES.size(); ++i) {
        if (Lower(STATE_NAMES[i]) == lower || std::to_string(i) == text) return static_cast<MatchState>(i);
    }
    return std::nullopt;
}

Match::Match(std::string id, bool arena, std::array<MatchSide, 2> sides, std::vector<Json> boons,
             int betAmount, int betCommission, std::uint64_t seed, const Durations& durations,
             Clock::time_point now)
    : _id(std::move(id)),
      _arena(arena),
      _sides(std::move(sides)),
      _boons(std::move(boons)),
      _betAmount(betAmount),
      _betCommission(betCommission),
      _random(seed),
      _durations(durations) {
    // Runs in the body because Enter reads _durations, which must be set by then. The acceptance
    // time starts here, at construction.
    Enter(MatchState::Waiting_Accept, now);
}

// Every state listed here is final: Tick does nothing in it, and Surrender and Bet refuse. A new
// end state must be added here, or the match would count as still running.
bool Match::Ended() const {
    switch (_state) {
        case MatchState::Opponent_Won:
        case MatchState::Challenger_Won:
        case MatchState::Default_Loss:
        case MatchState::Challenger_Surrender:
        case MatchState::Opponent_Surrender:
            return true;
        default:
            return false;
    }
}

// A scripted side is skipped, so a player id never resolves to the side the server itself plays.
std::optional<int> Match::SideOf(const std::string& playerId) const {
    for (int side : {CHALLENGER, OPPONENT}) {
        if (!_sides[side].scripted && _sides[side].playerId == playerId) return side;
    }
    return std::nullopt;
}

bool Match::IsChooseAttack(int side) const {
    return _state ==
           (side == CHALLENGER ? MatchState::Challenger_Choose_Attack : MatchState::Opponent_Choose_Attack);
}

Clock::time_point Match::ThinkEnd(Clock::time_point now) const {
    return now + std::chrono::milliseconds(_durations.opponentThinkMs);
}

// The one place where _state changes after construction. Both optional timers are cleared first,
// so one left from the previous phase cannot fire in the new one. _deadline is not cleared and
// stays stale in Ready, the attack phases and the end states; read it only in phases that set it
// here.
void Match::Enter(MatchState state, Clock::time_point now) {
    _state = state;
    // Wall-clock time, since it leaves in the document; the timers below use the steady clock and
    // do not jump when the system time is set.
    _changedAt = std::chrono::system_clock::now();
    _dwellEnd.reset();
    _scriptedAt.reset();
    switch (state) {
        case MatchState::Waiting_Accept:
            _deadline = now + std::chrono::seconds(_durations.acceptTimeout);
            _scriptedAt = ThinkEnd(now);
            break;
        case MatchState::Challenger_Choose:
        case MatchState::Opponent_Choose: {
            _deadline = now + std::chrono::seconds(_durations.selectAlienTimeout);
            int side = state == MatchState::Challenger_Choose ? CHALLENGER : OPPONENT;
            if (_sides[side].scripted) _scriptedAt = ThinkEnd(now);
            break;
        }
        case MatchState::Ready:
            // Ready and the two attack phases have a dwell instead of a deadline: nobody has to
            // act, and the match moves on when it ends.
            _dwellEnd = now + std::chrono::seconds(_durations.readySeconds);
            break;
        case MatchState::Challenger_Attack:
        case MatchState::Opponent_Attack:
            _dwellEnd = now + std::chrono::milliseconds(_durations.attackDwellMs);
            break;
        case MatchState::Challenger_Choose_Attack:
        case MatchState::Opponent_Choose_Attack: {
            _deadline = now + std::chrono::seconds(_durations.turnTimeout);
            int side = state == MatchState::Challenger_Choose_Attack ? CHALLENGER : OPPONENT;
            if (_sides[side].scripted) _scriptedAt = ThinkEnd(now);
            break;
        }
        case MatchState::Choose_Boon:
            _deadline = now + std::chrono::seconds(_durations.turnTimeout);
            _scriptedAt = ThinkEnd(now);
            break;
        default:
            break;
    }
}

// Accepting twice changes nothing more. The first acceptance alone does not touch _changedAt, as
// the document has no field for it; the second one starts the picks.
void Match::Accept(int side, Clock::time_point now) {
    if (_state != MatchState::Waiting_Accept) throw HttpError(400, "The match is not waiting for acceptance");
    _sides[side].accepted = true;
    if (_sides[0].accepted && _sides[1].accepted) Enter(MatchState::Challenger_Choose, now);
}

// The challenger picks first, then the opponent, and only then comes Ready. This order guarantees
// that both fighters are present in every attack phase, which Attack relies on.
void Match::Pick(int side, Fighter fighter, Clock::time_point now) {
    const MatchState own = side == CHALLENGER ? MatchState::Challenger_Choose : MatchState::Opponent_Choose;
    if (_state != own) throw HttpError(400, "It is not your turn to pick an alien");
    _sides[side].fighter = std::move(fighter);
    if (side == CHALLENGER) {
        Enter(MatchState::Opponent_Choose, now);
    } else {
        Enter(MatchState::Ready, now);
    }
}

void Match::Act(int side, const std::string& action, Clock::time_point now) {
    if (!IsChooseAttack(side)) throw HttpError(400, "It is not your turn");
    MatchSide& own = _sides[side];
    // Any request in the side's own turn clears the idle mark left by a turn that ran out, before
    // the action itself is checked.
    own.afk = false;
    if (action == "defense") {
        if (own.cooldownDefence > 0) throw HttpError(400, "Defense is on cooldown");
        if (own.pendingDefence) throw HttpError(400, "Defense is already raised");
        Defend(side);
        // Raising a defence does not go through Enter, so the change time is set by hand. The
        // turn's deadline keeps running and is not extended.
        _changedAt = std::chrono::system_clock::now();
        return;
    }
    if (action != "first" && action != "second" && action != "special")
        throw HttpError(400, "\"attack\" must be one of first, second, special, defense");
    if (action == "special" && own.cooldownSpecial > 0) throw HttpError(400, "Special attack is on cooldown");
    Attack(side, action, now);
}

// Checks nothing itself: both callers first make sure that the cooldown is 0 and no defence is
// raised. With a cooldown of 2, the end of this round lowers it to 1 and the next to 0, so the
// side can defend again two rounds later.
void Match::Defend(int side) {
    MatchSide& own = _sides[side];
    own.pendingDefence = true;
    own.cooldownDefence = own.fighter ? own.fighter->defenceCooldown : 0;
    _attackMove = "defense";
    _attackDamage = 0;
}

// Both fighters must be present, as they are read without a check. Any move other than "first" and
// "second" counts as the special, so callers pass only the three valid names.
void Match::Attack(int side, const std::string& move, Clock::time_point now) {
    MatchSide& own = _sides[side];
    MatchSide& other = _sides[Other(side)];
    const Fighter& f = *own.fighter;
    int damage = move == "first" ? f.firstDamage : move == "second" ? f.secondDamage : f.specialDamage;
    damage += own.damageBonus;
    if (move == "special") own.cooldownSpecial = f.specialCooldown;
    // The bonus is added before the defence is applied: 10 damage with a bonus of 2 makes 12, and
    // a reduction of 25 lets 3 through. The raised defence must be read here, before the next line
    // spends it.
    const int taken = DamageTaken(damage, other.pendingDefence, other.fighter->defenceReduction);
    other.pendingDefence = false;
    other.fighter->health = std::max(0, other.fighter->health - taken);
    _attackMove = move;
    // The damage after the defence, not cut to the health that was left: a hit of 3 on 2 health is
    // reported as 3.
    _attackDamage = taken;
    // A deciding hit skips the attack phase and its dwell, and goes straight to the result. The
    // move and damage set above stay in the document.
    if (other.fighter->health == 0) {
        _winner = side;
        Enter(side == CHALLENGER ? MatchState::Challenger_Won : MatchState::Opponent_Won, now);
        return;
    }
    Enter(side == CHALLENGER ? MatchState::Challenger_Attack : MatchState::Opponent_Attack, now);
}

// Also called for a turn that ran out, so a side that does nothing still passes the turn, and the
// opponent's idle turn still closes the round.
void Match::AfterAttack(int side, Clock::time_point now) {
    if (side == CHALLENGER) {
        Enter(MatchState::Opponent_Choose_Attack, now);
    } else {
        EndRound(now);
    }
}

void Match::EndRound(Clock::time_point now) {
    ++_round;
    // A cooldown set during this very round is lowered too, so a cooldown of 1 is over by the
    // side's next turn.
    for (MatchSide& s : _sides) {
        if (s.cooldownSpecial > 0) --s.cooldownSpecial;
        if (s.cooldownDefence > 0) --s.cooldownDefence;
    }
    // _round counts finished rounds and was raised above, so the first boon phase follows the
    // first full round. With no boons configured the match goes on without these phases.
    if ((_round == 1 || _round % 3 == 0) && !_boons.empty()) {
        for (MatchSide& s : _sides) {
            s.chosenBoon.reset();
            s.offeredBoons = Json::array();
            // Each side shuffles its own copy and gets up to the first three entries. The two
            // offers are independent and may overlap, but one offer never takes the same list
            // entry twice.
            std::vector<Json> pool = _boons;
            std::shuffle(pool.begin(), pool.end(), _random);
            for (std::size_t i = 0; i < std::min<std::size_t>(3, pool.size()); ++i)
                s.offeredBoons.push_back(pool[i]);
        }
        Enter(MatchState::Choose_Boon, now);
        return;
    }
    Enter(MatchState::Challenger_Choose_Attack, now);
}

void Match::ChooseBoon(int side, const std::string& boonUid, Clock::time_point now) {
    if (_state != MatchState::Choose_Boon) throw HttpError(400, "No boon round is running");
    MatchSide& own = _sides[side];
    if (own.chosenBoon) throw HttpError(400, "A boon was already chosen this round");
    bool offered = std::any_of(own.offeredBoons.begin(), own.offeredBoons.end(),
                               [&](const Json& b) { return b.value("uid", "") == boonUid; });
    if (!offered) throw HttpError(400, "That boon was not offered");
    // The choice is only stored; its effect comes in FinishBoonRound. The second choice ends the
    // phase at once, without waiting for the deadline.
    own.chosenBoon = boonUid;
    if (_sides[0].chosenBoon && _sides[1].chosenBoon) FinishBoonRound(now);
}

void Match::FinishBoonRound(Clock::time_point now) {
    for (MatchSide& s : _sides) {
        // A side that has not chosen gets nothing, since the phase can also end by the deadline or
        // by a forward.
        if (!s.chosenBoon || !s.fighter) continue;
        Json boon;
        for (const Json& b : s.offeredBoons) {
            if (b.value("uid", "") == *s.chosenBoon) boon = b;
        }
        const std::string type = boon.value("type", "");
        Fighter& f = *s.fighter;
        if (type == "DAMAGE") {
            s.damageBonus += 2;
        } else if (type == "HEALTH") {
            // Current and maximum health rise together: 60 of 100 becomes 76 of 116.
            f.health += 16;
            f.maxHealth += 16;
        } else if (type == "HEAL") {
            // Heals 28 percent of the missing health, rounded up: at 60 of 100 the missing 40 give
            // 11.2, so 12, and health becomes 72. At full health it adds nothing.
            int heal = static_cast<int>(std::ceil(static_cast<float>(f.maxHealth - f.health) * 0.28f));
            f.health = std::min(f.maxHealth, f.health + heal);
        } else if (type == "RESET_COOLDOWNS") {
            s.cooldownSpecial = 0;
            s.cooldownDefence = 0;
        }
        // The title is recorded for any chosen boon, also for a type that none of the branches
        // above handles.
        s.upgrades.push_back(boon.value("title", ""));
    }
    // Clearing waits until both sides are done, because the loop above looks the chosen boon up in
    // the offer.
    for (MatchSide& s : _sides) {
        s.offeredBoons = Json::array();
        s.chosenBoon.reset();
    }
    Enter(MatchState::Challenger_Choose_Attack, now);
}

void Match::Forward(int side, const std::string& stateText, Clock::time_point now) {
    auto requested = StateFromText(stateText);
    if (!requested) throw HttpError(400, "\"state\" names no match state");
    // A nudge for a state the match has left is answered and changes nothing.
    if (*requested != _state) return;
    switch (_state) {
        case MatchState::Ready:
            // The countdown in which both players bet runs to its end.
            if (_dwellEnd && now >= *_dwellEnd) Enter(MatchState::Challenger_Choose_Attack, now);
            break;
        // The attack phases move on at once, whatever is left of the dwell. A repeated nudge finds
        // the state already changed and returns above, so it cannot skip a turn.
        case MatchState::Challenger_Attack:
            AfterAttack(CHALLENGER, now);
            break;
        case MatchState::Opponent_Attack:
            AfterAttack(OPPONENT, now);
            break;
        // The other side is not waited for: if it has not chosen by then, it goes without a boon
        // this time.
        case MatchState::Choose_Boon:
            // Only once the requester has chosen, or its time has run out.
            if (_sides[side].chosenBoon || now >= _deadline) FinishBoonRound(now);
            break;
        default:
            break;
    }
}

// Possible from the first pick on, even before any fighter is set. The state names the side that
// gave up, so when the challenger surrenders, _winner is the opponent.
void Match::Surrender(int side, Clock::time_point now) {
    if (Ended()) throw HttpError(400, "The match is over");
    if (_state == MatchState::Waiting_Accept) throw HttpError(400, "The match has not started");
    _winner = Other(side);
    Enter(side == CHALLENGER ? MatchState::Challenger_Surrender : MatchState::Opponent_Surrender, now);
}

void Match::Bet(int side, bool accept, Clock::time_point now) {
    if (Ended()) throw HttpError(400, "The match is over");
    switch (_state) {
        case MatchState::Waiting_Accept:
        case MatchState::Challenger_Choose:
        case MatchState::Opponent_Choose:
        case MatchState::Ready:
            break;
        default:
            throw HttpError(400, "Bets are closed once the match has started");
    }
    // An empty bet means no answer yet, while false is a refusal; both true and false count as
    // answered and cannot be changed.
    if (_sides[side].bet) throw HttpError(400, "You have already answered the bet");
    _sides[side].bet = accept;
    _changedAt = std::chrono::system_clock::now();
    MatchSide& other = _sides[Other(side)];
    // The scripted side copies the answer, a refusal included, so BetsPlaced becomes true only if
    // the player accepted.
    if (other.scripted && !other.bet) {
        other.bet = accept;
    }
    (void)now;
}

void Match::ScriptedMove(int side, Clock::time_point now) {
    MatchSide& own = _sides[side];
    std::uniform_int_distribution<int> coin(0, 1);
    // Both coins are drawn before the cooldowns are looked at, so each move draws the same two
    // whatever the state of the match.
    const int a = coin(_random);
    const int b = coin(_random);
    if (own.cooldownDefence == 0 && !own.pendingDefence) Defend(side);
    // With the special ready the odds are 1/2 special, 1/4 first and 1/4 second; while it cools
    // down, 1/2 each for first and second. Attack then overwrites the "defense" that Defend may
    // have put in _attackMove.
    std::string move = b == 0 && own.cooldownSpecial == 0 ? "special" : a == 0 ? "first" : "second";
    Attack(side, move, now);
}

bool Match::Tick(Clock::time_point now) {
    if (Ended()) return false;
    const MatchState before = _state;
    const auto changedBefore = _changedAt;
    const bool scriptedDue = _scriptedAt && now >= *_scriptedAt;
    switch (_state) {
        case MatchState::Waiting_Accept:
            if (scriptedDue) {
                for (int side : {CHALLENGER, OPPONENT}) {
                    if (_sides[side].scripted) {
                        // Cleared before Accept, since Accept may enter the next phase and set a
                        // new think time there. Clearing it also lets later ticks reach the
                        // deadline branch.
                        _scriptedAt.reset();
                        Accept(side, now);
                        break;
                    }
                }
            } else if (now >= _deadline) {
                Enter(MatchState::Default_Loss, now);
            }
            break;
        case MatchState::Challenger_Choose:
        case MatchState::Opponent_Choose: {
            int side = _state == MatchState::Challenger_Choose ? CHALLENGER : OPPONENT;
            // The fallback serves both cases: it is the scripted side's regular pick once it has
            // thought, and the player's when time runs out. Without one the match ends as a
            // default loss and _winner stays empty.
            if (scriptedDue || now >= _deadline) {
                if (!_sides[side].fallback) {
                    Enter(MatchState::Default_Loss, now);
                } else {
                    Pick(side, *_sides[side].fallback, now);
                }
            }
            break;
        }
        case MatchState::Ready:
            if (_dwellEnd && now >= *_dwellEnd) Enter(MatchState::Challenger_Choose_Attack, now);
            break;
        case MatchState::Challenger_Attack:
        case MatchState::Opponent_Attack:
            if (_dwellEnd && now >= *_dwellEnd)
                AfterAttack(_state == MatchState::Challenger_Attack ? CHALLENGER : OPPONENT, now);
            break;
        case MatchState::Challenger_Choose_Attack:
        case MatchState::Opponent_Choose_Attack: {
            int side = _state == MatchState::Challenger_Choose_Attack ? CHALLENGER : OPPONENT;
            if (scriptedDue) {
                ScriptedMove(side, now);
            } else if (now >= _deadline) {
                // The last move is wiped so that the document does not show an old attack as this
                // turn's. A defence raised earlier in the turn stays up, as only a hit spends it.
                _sides[side].afk = true;
                _attackMove.clear();
                _attackDamage = 0;
                AfterAttack(side, now);
            }
            break;
        }
        case MatchState::Choose_Boon:
            if (scriptedDue) {
                // Must come before the choices: the last one ends the phase through Enter, and a
                // think time set there for the next turn would be lost if it were cleared
                // afterwards.
                _scriptedAt.reset();
                for (int side : {CHALLENGER, OPPONENT}) {
                    MatchSide& s = _sides[side];
                    if (s.scripted && !s.chosenBoon && !s.offeredBoons.empty()) {
                        std::uniform_int_distribution<std::size_t> pick(0, s.offeredBoons.size() - 1);
                        ChooseBoon(side, s.offeredBoons[pick(_random)].value("uid", ""), now);
                    }
                }
            } else if (now >= _deadline) {
                FinishBoonRound(now);
            }
            break;
        default:
            break;
    }
    // A scripted acceptance or boon choice that still waits for the other side gives false,
    // because neither shows in the document.
    return _state != before || _changedAt != changedBefore;
}

Json Match::Document() const {
    const MatchSide& c = _sides[CHALLENGER];
    const MatchSide& o = _sides[OPPONENT];
    auto upgrades = [](const MatchSide& s) {
        // Starts as an array so that a side without upgrades sends [] and not null.
        Json list = Json::array();
        for (const auto& u : s.upgrades) list.push_back(u);
        return list;
    };
    auto bet = [](const MatchSide& s) { return s.bet ? Json(*s.bet) : Json(nullptr); };
    // Both won flags stay false until the match has ended with a winner and both sides had
    // accepted the bet; a default loss has no winner and settles nothing.
    const bool betsSettled = Ended() && BetsPlaced() && _winner;
    return Json{
        {"uid", _id},
        {"afk_challenger", c.afk},
        {"afk_opponent", o.afk},
        {"attack_damage", _attackDamage},
        {"timestamp", IsoTime(_changedAt)},
        {"name_challenger", c.name},
        {"cooldown_special_opponent", o.cooldownSpecial},
        {"cooldown_special_challenger", c.cooldownSpecial},
        {"health_opponent", FighterNull(o.fighter, &Fighter::health)},
        {"extra_defense_challenger", false},
        {"cooldown_defense_challenger", c.cooldownDefence},
        {"cooldown_defense_opponent", o.cooldownDefence},
        {"alien_egg", ""},
        {"attack_move", _attackMove},
        {"player_challenger", c.playerId},
        {"state", StateName(_state)},
        {"max_health_opponent", FighterNull(o.fighter, &Fighter::maxHealth)},
        {"player_opponent", o.playerId},
        {"alient_challenger", c.fighter ? c.fighter->speciesKey : ""},
        {"boons_challenger", c.offeredBoons},
        {"max_health_challenger", FighterNull(c.fighter, &Fighter::maxHealth)},
        {"extra_defense_opponent", false},
        {"health_challenger", FighterNull(c.fighter, &Fighter::health)},
        {"is_critical_damage", false},
        {"pending_defense_challenger", c.pendingDefence},
        {"pending_defense_opponent", o.pendingDefence},
        {"alien_challenger_uid", c.fighter ? c.fighter->alienUid : ""},
        {"alien_opponent_uid", o.fighter ? o.fighter->alienUid : ""},
        {"upgrades_challenger", upgrades(c)},
        {"alien_opponent", o.fighter ? o.fighter->speciesKey : ""},
        {"boons_opponent", o.offeredBoons},
        {"upgrades_opponent", upgrades(o)},
        {"name_opponent", o.name},
        {"has_challenger_bet", bet(c)},
        {"has_opponent_bet", bet(o)},
        {"challenger_bet_won", betsSettled && *_winner == CHALLENGER},
        {"opponent_bet_won", betsSettled && *_winner == OPPONENT},
    };
}

}  // namespace vxc::devserver
