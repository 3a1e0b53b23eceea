#pragma once
// AvailableAliensScreen (GameScreenType AvailableAliens): the current battle arena before the
// player enters it: admission conditions, the player's arena rank and score, the season
// countdown and the grid of the aliens that can fight now, with the count of those an arena
// admits.
//
// One frame after it starts, Init(true): the loading cover shows (the scroll view off) while the
// arena leaderboard loads (an error shows the Error popup; the screen goes on with what it
// holds). Init then sets the texts, replaces the season countdown ("ENDS IN: " on the season's
// end timer, else "STARTS IN: " on its start timer, which hides the play button), fills the grid
// and the count label. An alien heal timer end runs Init(false); an arena timer end too while an
// arena timer remains, otherwise the season is over and the main menu opens. Arena data changes
// update the count label. Play opens an arena match search; ShowLeaderboard the arena board.
//
// Template "AvailableAliensScreen": "League", "EndsIn", "AllowedAliens", "YourScore", "Aliens"
// (AliensSection: "CountText", "Content/Grid" of BattleArenaAlienSlot tiles), "PlayButton",
// "Foreground" (hidden), "LeaderboardButton", "BackButton".

#include <string>

#include "core/screens/BaseScreen.h"
#include "core/timers/Timer.h"
#include "core/widgets/AliensSection.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace vxc {

class AvailableAliensScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "AvailableAliensScreen";
    static constexpr char TIMER_TEXT_STARTS_IN[] = "STARTS IN: ";
    static constexpr char TIMER_TEXT_ENDS_IN[] = "ENDS IN: ";
    static constexpr char ARENA_CONDITIONS_PREFIX[] = "ALLOWED ALIENS: ";
    static constexpr char ARENA_CONDITIONS_SUFFIX[] = " ONLY";
    static constexpr char POSITION_UNRANKED[] = "UNRANKED";
    static constexpr char SCORE_FORMAT[] = "#{0} - {1}BAP";
    static constexpr char SEASON_END_TIMER[] = "BattleArenaSeasonEnd";
    static constexpr char SEASON_START_TIMER[] = "BattleArenaSeasonStart";
    static constexpr char COUNTDOWN_INVOCABLE[] = "UpdateCountdown";

    struct Widgets {
        engine::Text* league = nullptr;
        engine::Text* endsIn = nullptr;
        engine::Text* allowedAliens = nullptr;
        engine::Text* yourScore = nullptr;
        AliensSection* aliens = nullptr;
        engine::GameObject* playButton = nullptr;
        engine::ScrollRect* scrollRect = nullptr;
        engine::GameObject* foreground = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    engine::Routine Init(bool start);
    void Play();
    void ShowLeaderboard();

    static void RegisterTemplate();

protected:
    void Awake() override;
    engine::Routine StartRoutine() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { CancelInvoke(); }

private:
    void SetUpTexts();
    void UpdateCountdown();
    void UpdateAlienCount();

    engine::Ref<engine::Text> _league;
    engine::Ref<engine::Text> _endsIn;
    engine::Ref<engine::Text> _allowedAliens;
    engine::Ref<engine::Text> _yourScore;
    engine::Ref<AliensSection> _aliens;
    engine::Ref<engine::GameObject> _playButton;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::GameObject> _foreground;
    engine::Ref<Timer> _timer;
    std::string _timerText;
    engine::Subscription _healEnded;
    engine::Subscription _arenaTimerEnded;
    engine::Subscription _arenasChanged;
};

}  // namespace vxc
