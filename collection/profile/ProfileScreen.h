#pragma once
// ProfileScreen: the player's name, experience, open-universe and arena rank and points, win
// rate, and the tabbed profile panels (collectibles, match history, referrals, friends). The arena
// texts are greyed while no arena runs and redrawn when a season starts or ends. Tabs keep one
// full-screen state for all panels. It opens the change-username and referral popups.
//
// Template "ProfileScreen": root with "Upper" ("Username", "PlayerXp", "OpenUniversePosition",
// "OpenUniversePoints", "BattleArenaPosition", "BattleArenaPoints", "PlayerWinrate",
// "ChangeUsernameButton", "ReferralButton"), "Tabs" ("CollectiblesTab", "MatchHistoryTab",
// "ReferralsTab", "FriendsTab"), "Panels" ("Collectibles", "MatchHistory", "Referrals",
// "Friends", each with its "FullScreenButton") and "BackButton"; each tab button is labelled with
// its panel's name in capitals ("MATCH HISTORY"). The match-history panel holds "Days", where its
// day blocks go. The collectibles panel holds
// "SubTabs" ("TrophiesTab", "EmotesTab", "BordersTab", "ArenasTab") and the sub-panels
// "Trophies", "Emotes", "Borders" and "Arenas" ("Profiles", "OpenUniverse", "BattleArenas").

#include <map>
#include <optional>
#include <string>

#include "collection/profile/ProfilePanel.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace vxc {

class ProfileScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "ProfileScreen";
    static constexpr char XP_PREFIX[] = "XP: ";
    static constexpr char LEADERBOARD_POSITION_TEMPLATE[] = "#POSITION";
    static constexpr char BA_LEADERBOARD_POINTS_TEMPLATE[] = "BATTLE ARENA BAP";
    static constexpr char LEADERBOARD_POSITION_PREFIX[] = "#";
    static constexpr char OU_LEADERBOARD_POINTS_PREFIX[] = " PTS";
    static constexpr char BA_LEADERBOARD_POINTS_PREFIX[] = " BAP";
    static constexpr char CHANGE_USERNAME_POPUP[] = "ChangeUsernamePopup";
    static constexpr char REFERRAL_POPUP[] = "ReferralPopup";
    static constexpr engine::Color DEFAULT_DISABLED_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    void ChangeUsername();
    void Referral();
    bool OnFullScreenChanged();
    void OnPanelSwitched(ProfilePanelType type);
    void OnBattleArenaTimerEnded(const std::string& timerId);

    bool IsFullScreen() const { return _fullscreen; }

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetArenaTexts(bool running);
    engine::Task<void> LoadWinrate();

    engine::Ref<engine::Text> _username;
    engine::Ref<engine::Text> _openUniversePosition;
    engine::Ref<engine::Text> _openUniversePoints;
    engine::Ref<engine::Text> _battleArenaPosition;
    engine::Ref<engine::Text> _battleArenaPoints;
    engine::Ref<engine::Text> _playerXp;
    engine::Color _disabledColor = DEFAULT_DISABLED_COLOR;
    engine::Ref<engine::Text> _playerWinrate;
    std::map<ProfilePanelType, engine::Ref<ProfilePanel>> _panels;
    engine::Ref<ProfilePanelController> _profilePanelbuttons;
    std::string _referralPopup = REFERRAL_POPUP;
    std::string _changeUsernamePopup = CHANGE_USERNAME_POPUP;
    bool _fullscreen = false;
    std::optional<engine::SubscriptionId> _switched;
    engine::Subscription _arenaTimerEnded;
};

}  // namespace vxc
