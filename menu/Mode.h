#pragma once
// Mode: one card of the mode choice, the open universe, or (BattleArenaMode) the current battle
// arena. Play (its play button) opens matchmaking with the card's mode: the live search mode's
// arena flag is set in memory (not stored, no event), OnPlayPressed is raised and the menu music
// stops. UpdateActivePlayers shows a player count.
//
// BattleArenaMode.Init: the admission line "ONLY <conditions> ALIENS"; before the season starts
// (the arena timer "BattleArenaSeasonStart" exists) the play button hides and "StartsIn" counts
// down every second (days, hours, minutes, seconds) until that timer's end shows the button
// again. Each Init replaces the countdown: one per card. CheckAvailableAliens (the aliens button)
// opens the arena entry and raises OnCheckAliensPressed.

#include <string>

#include "core/timers/Timer.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class Mode : public engine::Component {
public:
    engine::Event<> OnPlayPressed;

    void SetActivePlayers(engine::Text* activePlayers) { _activePlayers = activePlayers; }
    void SetBattleArenas(bool battleArenas) { _battleArenas = battleArenas; }
    bool BattleArenas() const { return _battleArenas; }

    virtual void Init() {}
    void Play();
    void UpdateActivePlayers(const std::string& text);

private:
    engine::Ref<engine::Text> _activePlayers;
    bool _battleArenas = false;
};

class BattleArenaMode : public Mode {
public:
    static constexpr char ARENA_CONDITIONS_PREFIX[] = "ONLY ";
    static constexpr char ARENA_CONDITIONS_SUFFIX[] = " ALIENS";
    static constexpr char SEASON_START_TIMER[] = "BattleArenaSeasonStart";
    static constexpr char COUNTDOWN_INVOCABLE[] = "UpdateStartsIn";

    engine::Event<> OnCheckAliensPressed;

    void SetWidgets(engine::Text* league, engine::Text* arenaConditions, engine::GameObject* playButton,
                    engine::Text* startsIn);

    void Init() override;
    void CheckAvailableAliens();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateStartsIn();

    engine::Ref<engine::Text> _league;
    engine::Ref<engine::Text> _arenaConditions;
    engine::Ref<engine::GameObject> _playButton;
    engine::Ref<engine::Text> _startsIn;
    engine::Ref<Timer> _timer;
    engine::Subscription _arenaTimerEnded;
};

}  // namespace vxc
