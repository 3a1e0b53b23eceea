/*
 * Checks how match documents turn into MatchData records, how the live record in LocalDataStorage
 * takes them over in place, and which betting events follow. Most tests parse JSON with Document,
 * pass the result to SetMatchData or call a setter, then run engine frames and compare what the
 * subscriptions collected. Reading a document already has side effects: it stores the match id in
 * the cached API data and schedules notifications for its bets. Tests that count events therefore
 * run some frames and clear what was recorded before the step they measure. The closing tests
 * cover small records kept in PlayerPrefs or written as JSON, and the stricter state converter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/gamedata/BetDetail.h"
#include "core/match/BattleArenaModeData.h"
#include "core/match/FwdStateConverter.h"
#include "core/match/MatchData.h"
#include "core/match/ReactionData.h"
#include "core/match/WaitlistData.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/widgets/ReactionItem.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "platform/json/DateTime.h"
#include "platform/json/Mapper.h"
#include "tests/core/match/MatchTestSupport.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::PlayerPrefs;
using testing::BetRecorder;
using testing::Document;
using testing::SignInAs;
using testing::Storage;
using testing::TextOf;
using BoonType = GlobalConstants::BoonType;
using Raise = BetRecorder::Raise;
using Seen = std::vector<std::pair<std::string, std::optional<bool>>>;

// Every key of a match document, in the server's spelling, with a value unlike its default.
constexpr const char* FULL_DOCUMENT = R"({
    "afk_challenger": true, "afk_opponent": true, "attack_damage": 17,
    "timestamp": "2025-03-04T05:06:07Z", "name_challenger": "alice",
    "cooldown_special_opponent": 2, "cooldown_special_challenger": 3, "health_opponent": 80,
    "extra_defense_challenger": true, "cooldown_defense_challenger": 1, "cooldown_defense_opponent": 4,
    "alien_egg": "egg-1", "attack_move": "special", "player_challenger": "p1", "state": "Challenger_Attack",
    "max_health_opponent": 120, "player_opponent": "p2", "alient_challenger": "zaptail",
    "boons_challenger": [{"type": "HEAL", "uid": "b1", "title": "Mend"}], "max_health_challenger": 110,
    "extra_defense_opponent": true, "health_challenger": 95, "is_critical_damage": true,
    "pending_defense_challenger": true, "pending_defense_opponent": true,
    "alien_challenger_uid": "oa-1", "alien_opponent_uid": "oa-2", "uid": "m1",
    "upgrades_challenger": ["Mend"], "alien_opponent": "scrat",
    "boons_opponent": [{"type": 1, "uid": "b2", "title": "Twice"}], "upgrades_opponent": ["Twice", "Guard"],
    "name_opponent": "bob", "has_challenger_bet": true, "has_opponent_bet": false,
    "challenger_bet_won": true, "opponent_bet_won": true
})";

// The fixture signs alice in, so a document whose challenger is named alice describes the local
// player's own side. Tests that need another player sign in again.
class MatchRecordTest : public testing::StateFixture {
protected:
    MatchRecordTest() { SignInAs("alice"); }

    // Hands out the storage's own shared pointer, so tests can check that updates change this same
    // object and do not replace it.
    const std::shared_ptr<MatchData>& Live() { return Storage().FirestoreData->GetMatchData(); }

    // Searches the root objects of every loaded scene, because a host lives in the scene that was
    // active when it was made. Objects already asked to be destroyed are not counted, even if the
    // scene still lists them.
    static int RoutineHosts() {
        int count = 0;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            for (auto* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
                if (root->name() == MatchData::ROUTINE_HOST_NAME && !root->IsDestroyRequested()) ++count;
            }
        }
        return count;
    }
};

// Because the sample values differ from the defaults, a key that the reader misses shows up as a
// failed comparison. The second half reads an empty object, which must give the same record as the
// default constructor.
TEST_F(MatchRecordTest, ADocumentIsReadUnderTheServersKeys) {
    auto match = Document(FULL_DOCUMENT);
    ASSERT_TRUE(match);
    EXPECT_TRUE(match->AFKChallenger && match->AFKOpponent && match->ExtraDefenseChallenger &&
                match->ExtraDefenseOpponent && match->IsCriticalDamage && match->PendingDefenseChallenger &&
                match->PendingDefenseOpponent && match->ChallengerBetWon && match->OpponentBetWon);
    EXPECT_EQ(match->AttackDamage, 17);
    EXPECT_EQ(match->Timestamp, platform::json::ParseDateTime("2025-03-04T05:06:07Z"));
    EXPECT_EQ(match->NameChallenger, "alice");
    EXPECT_EQ(match->NameOpponent, "bob");
    EXPECT_EQ(match->CooldownSpecialOpponent, 2);
    EXPECT_EQ(match->CooldownSpecialChallenger, 3);
    EXPECT_EQ(match->CooldownDefenseChallenger, 1);
    EXPECT_EQ(match->CooldownDefenseOpponent, 4);
    EXPECT_EQ(match->HealthOpponent, 80);
    EXPECT_EQ(match->MaxHealthOpponent, 120);
    EXPECT_EQ(match->HealthChallenger, 95);
    EXPECT_EQ(match->MaxHealthChallenger, 110);
    EXPECT_EQ(match->AlienEgg, "egg-1");
    EXPECT_EQ(match->AttackMove, "special");
    EXPECT_EQ(match->PlayerChallenger, "p1");
    EXPECT_EQ(match->PlayerOpponent, "p2");
    EXPECT_EQ(match->State, MatchState::Challenger_Attack);
    EXPECT_EQ(match->AlienChallenger, "zaptail") << "read from the misspelt \"alient_challenger\"";
    EXPECT_EQ(match->AlienOpponent, "scrat");
    EXPECT_EQ(match->AlienChallengerUID, "oa-1");
    EXPECT_EQ(match->AlienOpponentUID, "oa-2");
    EXPECT_EQ(match->GetUid(), "m1");
    EXPECT_EQ(Storage().CachedAPIData->MatchUid, "m1") << "the id is read through its setter";
    ASSERT_TRUE(match->BoonsChallenger && match->BoonsOpponent);
    ASSERT_EQ(match->BoonsChallenger->size(), 1u);
    EXPECT_EQ((*match->BoonsChallenger)[0].Type, BoonType::HEAL);
    EXPECT_EQ((*match->BoonsChallenger)[0].Uid, "b1");
    EXPECT_EQ((*match->BoonsChallenger)[0].Title, "Mend");
    // This boon gives its type as the number 1 while the challenger's gives the text HEAL, so one
    // document covers both forms.
    EXPECT_EQ((*match->BoonsOpponent)[0].Type, BoonType::DOUBLE_ATTACK);
    EXPECT_EQ(match->UpgradesChallenger, (std::vector<std::string>{"Mend"}));
    EXPECT_EQ(match->UpgradesOpponent, (std::vector<std::string>{"Twice", "Guard"}));
    EXPECT_EQ(match->GetHasChallengerBet(), true);
    // An empty optional does not equal false, so this check separates a bet decided as false from
    // an undecided one.
    EXPECT_EQ(match->GetHasOpponentBet(), false);
    EXPECT_FALSE(match->AlienChallengerData || match->AlienOpponentData) << "never read from the document";

    auto blank = Document("{}");
    ASSERT_TRUE(blank);
    EXPECT_EQ(TextOf(*blank), TextOf(MatchData()));
    EXPECT_EQ(blank->State, MatchState::None);
    EXPECT_FALSE(blank->NameChallenger || blank->BoonsChallenger || blank->UpgradesOpponent ||
                 blank->Timestamp);
    // In a condition an optional only tells whether it holds a value, so a stored false would fail
    // here. Both bets must be undecided.
    EXPECT_FALSE(blank->GetHasChallengerBet() || blank->GetHasOpponentBet());
    EXPECT_FALSE(Document(R"({"timestamp": null})")->Timestamp) << "a pending server time stamp";
}

// The document reader ignores letter case in state names, unlike FwdStateConverter, which is
// tested at the end.
TEST_F(MatchRecordTest, TheStateIsReadByNameWithoutRegardToCaseOrAsANumber) {
    struct Case {
        const char* state;
        std::optional<MatchState> expected;
    };
    // Each text is pasted into the JSON as it stands, so the inner quotes decide whether the
    // reader meets a string or a bare number. Both 9 and the string "14" work as numbers, 15 is
    // one past the last accepted number here, and a space in place of the underscore is not
    // forgiven.
    const Case cases[] = {
        {R"("Choose_Boon")", MatchState::Choose_Boon},
        {R"("choose_boon")", MatchState::Choose_Boon},
        {R"("CHOOSE_BOON")", MatchState::Choose_Boon},
        {"9", MatchState::Choose_Boon},
        {R"("14")", MatchState::Waiting_Accept},
        {R"("waiting_accept")", MatchState::Waiting_Accept},
        {R"("Waiting Accept")", std::nullopt},
        {R"("Paused")", std::nullopt},
        {"15", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        auto read = MatchData::Read(std::string(R"({"uid":"m1","state":)") + c.state + "}");
        if (c.expected) {
            ASSERT_TRUE(read.HasValue()) << read.Error();
            EXPECT_EQ(read.Value()->State, *c.expected);
        } else {
            EXPECT_TRUE(read.Failed()) << "a state that names no member makes the document unreadable";
            // The error must name the offending key, so that a failed read can be traced to its
            // field.
            EXPECT_NE(read.Error().find("state"), std::string::npos) << read.Error();
        }
    }
    auto wrongType = MatchData::Read(R"({"health_opponent": "ten"})");
    EXPECT_TRUE(wrongType.Failed());
    EXPECT_NE(wrongType.Error().find("health_opponent"), std::string::npos) << wrongType.Error();
}

// Boons are more lenient than the match state: an unlisted type is kept as an unknown boon, where
// an unlisted state makes the whole read fail.
TEST_F(MatchRecordTest, BoonTypesAreReadByNameOrNumberAndUnknownKindsKeepTheDocumentReadable) {
    struct Case {
        const char* type;
        std::optional<BoonType> known;  // none: read as an unknown boon
    };
    // A null type counts as known and reads as DAMAGE. FREEZE and 42 match no member, so for them
    // only IsKnownType is checked and the value of Type is left open.
    const Case cases[] = {
        {R"("HEAL")", BoonType::HEAL},
        {R"("heal")", BoonType::HEAL},
        {R"("Double_Attack")", BoonType::DOUBLE_ATTACK},
        {"6", BoonType::RESET_COOLDOWNS},
        {R"("7")", BoonType::DEFENCE_HEALS},
        {"null", BoonType::DAMAGE},
        {R"("FREEZE")", std::nullopt},
        {"42", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto match = Document(std::string(R"({"boons_opponent":[{"type":)") + c.type +
                              R"(,"uid":"b9","title":"Odd"}],"state":"Choose_Boon"})");
        ASSERT_TRUE(match && match->BoonsOpponent && match->BoonsOpponent->size() == 1);
        const Boon& boon = (*match->BoonsOpponent)[0];
        EXPECT_EQ(boon.IsKnownType(), c.known.has_value());
        if (c.known) {
            EXPECT_EQ(boon.Type, *c.known);
        }
        EXPECT_EQ(boon.Uid, "b9");
        EXPECT_EQ(boon.Title, "Odd");
        // The state stands after the boon list in the text, so finding it filled shows that an
        // unknown boon does not stop the rest from being read.
        EXPECT_EQ(match->State, MatchState::Choose_Boon);
    }
    EXPECT_TRUE(MatchData::Read(R"({"boons_opponent":[{"type":{"name":"HEAL"}}]})").Failed())
        << "a type that is neither text nor number is malformed";
}

// SetMatchData overwrites the live record with the source's fields, takes the two alien records
// from its arguments, and raises OnMatchDataChanged if the live record then has an id.
TEST_F(MatchRecordTest, SetMatchDataCopiesTheDocumentTakesTheGivenAliensAndRaisesOnlyWithAnId) {
    auto& live = Live();
    std::vector<std::shared_ptr<MatchData>> raised;
    // Keeps the pointers that were passed, so the test can compare identity as well as count the
    // events.
    engine::Subscription watch(DataEvents::OnMatchDataChanged,
                               [&](const std::shared_ptr<MatchData>& match) { raised.push_back(match); });

    live->SetMatchData(Document(R"({"state":"Waiting_Accept","name_challenger":"alice"})"));
    EXPECT_TRUE(raised.empty()) << "no match id yet";
    // The fields are written even though no event was raised, so a listener cannot count on
    // hearing of updates made before the id is known.
    EXPECT_EQ(live->State, MatchState::Waiting_Accept);

    auto document = Document(FULL_DOCUMENT);
    auto challengerAlien = std::make_shared<OwnedAlien>();
    live->SetMatchData(document, challengerAlien, nullptr);
    // The live record holds a challenger alien by now and the document does not, so equal texts
    // also show that alien records stay out of the JSON.
    EXPECT_EQ(TextOf(*live), TextOf(*document)) << "every document field is copied";
    EXPECT_EQ(live->AlienChallengerData, challengerAlien);
    EXPECT_EQ(live->AlienOpponentData, nullptr);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], live) << "the live record itself, changed in place";
    EXPECT_EQ(Storage().FirestoreData->GetMatchData(), live);

    // A document without "uid" keeps the id already held.
    live->SetMatchData(Document(R"({"state":"Opponent_Won","health_challenger":0})"), challengerAlien,
                       nullptr);
    EXPECT_EQ(live->GetUid(), "m1");
    EXPECT_EQ(live->State, MatchState::Opponent_Won);
    // The update is a full overwrite and not a merge: boons left from the earlier document are
    // cleared when the new one lacks them. The id is the exception.
    EXPECT_FALSE(live->BoonsChallenger) << "absent in the source, absent here";

    // A reset still raises, with a blank state and the last id readable.
    Storage().CachedAPIData->MatchUid = "";
    live->SetMatchData(std::make_shared<MatchData>());
    // The three raises are the full document, the Opponent_Won update and this reset. The very
    // first update had no id and is not among them.
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(live->State, MatchState::None);
    EXPECT_FALSE(live->NameChallenger);
    // The alien arguments were left out of the reset call, and that clears the alien set before
    // instead of keeping it.
    EXPECT_EQ(live->AlienChallengerData, nullptr);
    EXPECT_EQ(live->GetUid(), "m1");

    // A null source is refused with an exception, and no event goes out for it.
    EXPECT_THROW(live->SetMatchData(nullptr), std::invalid_argument);
    EXPECT_EQ(raised.size(), 3u);
}

// The event names are relative to the local player: "challenger" reports the player's own bet and
// "opponent" the other side's, whichever flag was set. With bob as challenger, alice's own bet is
// the opponent flag, so changing it from true to false raises "challenger" with false.
TEST_F(MatchRecordTest, ABetChangeNotifiesTheLocalPlayersOwnSideOneFrameLater) {
    struct Case {
        const char* name;
        std::optional<std::string> challengerName;  // alice is signed in
        bool challengerFlag;
        std::optional<bool> from;
        std::optional<bool> to;
        std::optional<std::string> expected;  // the event, none when nothing changes
    };
    // Undecided is a value of its own here: going from undecided to false, or from true to
    // undecided, is a change and notifies, while true to true does not.
    const Case cases[] = {
        {"own challenger bet, undecided to false", "alice", true, std::nullopt, false, "challenger"},
        {"own challenger bet, true to undecided", "alice", true, true, std::nullopt, "challenger"},
        {"challenger bet, true to true", "alice", true, true, true, std::nullopt},
        {"the opponent's bet seen by the challenger", "alice", false, std::nullopt, true, "opponent"},
        {"the challenger's bet seen by the opponent", "bob", true, std::nullopt, true, "opponent"},
        {"own opponent bet", "bob", false, true, false, "challenger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto match = std::make_shared<MatchData>();
        match->NameChallenger = c.challengerName;
        auto set = [&](std::optional<bool> value) {
            c.challengerFlag ? match->SetHasChallengerBet(value) : match->SetHasOpponentBet(value);
        };
        set(c.from);
        // Setting the starting value can schedule a notification too. Running two frames before
        // the recorder exists keeps that one out of the result.
        engine().RunFrames(2);
        BetRecorder bets;
        set(c.to);
        EXPECT_TRUE(bets.raises.empty()) << "nothing is raised at once";
        // No frame has run since the setter call, so this is the frame of the change and the event
        // is due at exactly one more. Three frames are run to catch a second or late raise as
        // well.
        const auto frame = engine::Time::frameCount();
        engine().RunFrames(3);
        if (c.expected) {
            EXPECT_EQ(bets.raises, (std::vector<Raise>{{*c.expected, c.to, frame + 1}}));
        } else {
            EXPECT_TRUE(bets.raises.empty());
        }
        // The getter must show the new value in every row, including the one that raises nothing.
        EXPECT_EQ(c.challengerFlag ? match->GetHasChallengerBet() : match->GetHasOpponentBet(), c.to);
    }
}

// Two records can notify for one snapshot: the freshly read one, whose bet goes from undecided to
// a value, and the live one, if its value differs from the snapshot's.
TEST_F(MatchRecordTest, AReadRecordNotifiesOfItsOwnBetsSoAKeptBetStillRaises) {
    auto& live = Live();
    live->SetMatchData(Document(R"({"uid":"m1","name_challenger":"alice","has_challenger_bet":true})"));
    // Lets the notifications of the first snapshot go by before recording starts.
    engine().RunFrames(2);

    BetRecorder bets;
    // Keys in the order the database lists them: the bet comes before the name it is judged by.
    live->SetMatchData(Document(R"({"has_challenger_bet":true,"name_challenger":"alice","uid":"m1"})"));
    engine().RunFrames(2);
    // The event is "challenger" although the bet was read before the name. Judged at that moment,
    // with no challenger name, alice would have counted as the opponent and the event would have
    // been "opponent".
    EXPECT_EQ(bets.Seen(), (Seen{{"challenger", true}}))
        << "the snapshot's own record schedules it; the live value did not change";

    bets.raises.clear();
    // Puts the live bet back to undecided, so that the next snapshot changes it. This call
    // notifies as well, which is why frames are run and the list is cleared again.
    live->SetHasChallengerBet(std::nullopt);
    engine().RunFrames(2);
    bets.raises.clear();
    live->SetMatchData(Document(R"({"uid":"m1","name_challenger":"alice","has_challenger_bet":true})"));
    engine().RunFrames(2);
    EXPECT_EQ(bets.raises.size(), 2u) << "the snapshot's record and the live change each notify";

    bets.raises.clear();
    // The bet stands before the bad state in the text, so a valid bet value alone must not lead to
    // an event when the read fails later on.
    EXPECT_TRUE(MatchData::Read(R"({"has_challenger_bet":false,"state":"Paused"})").Failed());
    engine().RunFrames(2);
    EXPECT_TRUE(bets.raises.empty()) << "an unreadable document notifies nothing";
}

// The copying constructor goes through the same steps as a read: it stores the match id in the
// cached API data and schedules notifications for the bets it takes over.
TEST_F(MatchRecordTest, ACopyTakesEveryFieldTheAlienStatsAndItsOwnNotifications) {
    auto source = Document(FULL_DOCUMENT);
    auto alien = std::make_shared<OwnedAlien>();
    alien->Key = "zaptail";
    alien->Health = 70;
    alien->AlienUID = "oa-1";
    alien->IsHealthy = "false";
    source->AlienChallengerData = alien;
    // The read of the source has scheduled its own events, and they must pass before the recorder
    // below is made.
    engine().RunFrames(2);
    // A different id is planted here, so finding m1 after the copy proves that the constructor
    // wrote it.
    Storage().CachedAPIData->MatchUid = "other";

    BetRecorder bets;
    auto copy = std::make_shared<MatchData>(source.get());
    EXPECT_EQ(TextOf(*copy), TextOf(*source));
    EXPECT_EQ(Storage().CachedAPIData->MatchUid, "m1");
    ASSERT_TRUE(copy->AlienChallengerData);
    EXPECT_NE(copy->AlienChallengerData, alien) << "a new alien record";
    EXPECT_EQ(copy->AlienChallengerData->Key, "zaptail");
    EXPECT_EQ(copy->AlienChallengerData->Health, 70);
    // Only the alien's stats, such as Key and Health, reach the copy. AlienUID and IsHealthy were
    // set on the source and come out empty.
    EXPECT_EQ(copy->AlienChallengerData->AlienUID, "") << "the health state is not copied";
    EXPECT_EQ(copy->AlienChallengerData->IsHealthy, "");
    EXPECT_FALSE(copy->AlienOpponentData);
    engine().RunFrames(2);
    // alice is the challenger: her bet is her own, the opponent's the other side's.
    EXPECT_EQ(bets.Seen(), (Seen{{"challenger", true}, {"opponent", false}}));

    // The constructor accepts null and gives a blank record, whereas SetMatchData throws on null.
    MatchData blank(nullptr);
    EXPECT_EQ(TextOf(blank), TextOf(MatchData()));
}

// IsPlayerOne compares the signed-in name with the challenger's name, and the other queries use
// the answer to choose which side's fields to look at.
TEST_F(MatchRecordTest, TheSideQueriesFollowTheSignedInPlayersName) {
    struct Case {
        std::optional<std::string> player;
        std::optional<std::string> challenger;
        bool isPlayerOne;
    };
    // Two absent names count as equal, so a nameless player in a match without a challenger name
    // is player one. The comparison respects letter case: alice is not Alice.
    const Case cases[] = {{std::nullopt, std::nullopt, true},
                          {"alice", "alice", true},
                          {"alice", "Alice", false},
                          {"alice", "bob", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player.value_or("<none>") + " / " + c.challenger.value_or("<none>"));
        SignInAs(c.player);
        MatchData match;
        match.NameChallenger = c.challenger;
        // Only the opponent's fields are filled, so each answer reveals which side was looked at.
        // Signed in as alice with alice as challenger, AlreadyPicked looks at the empty challenger
        // alien and gives false; with bob as challenger it finds "scrat" and gives true.
        match.AlienOpponent = "scrat";
        match.PendingDefenseOpponent = true;
        EXPECT_EQ(match.IsPlayerOne(), c.isPlayerOne);
        EXPECT_EQ(match.AlreadyPicked(), !c.isPlayerOne) << "only the opponent has picked";
        EXPECT_EQ(match.DoIHaveDefense(), !c.isPlayerOne);
        EXPECT_EQ(match.DoesEnemyHaveDefense(), c.isPlayerOne);
    }
    MatchData match;
    // No challenger name is set, and both surrender states still give true. The result depends on
    // the state alone, so a caller cannot learn from it which side gave up.
    for (auto state : {MatchState::Challenger_Surrender, MatchState::Opponent_Surrender}) {
        match.State = state;
        EXPECT_TRUE(match.HasEnemySurrendered()) << "whichever side surrendered";
    }
    match.State = MatchState::Opponent_Won;
    EXPECT_FALSE(match.HasEnemySurrendered());
}

// Delayed notifications run on a scene object that is created on demand and shared by all records,
// so its lifetime is tied to one scene.
TEST_F(MatchRecordTest, NotificationsShareOneHostThatGoesWithItsScene) {
    BetRecorder bets;
    for (int i = 0; i < 5; ++i) {
        Live()->SetMatchData(Document(R"({"uid":"m1","has_challenger_bet":true,"has_opponent_bet":false})"));
        Live()->SetMatchData(Document(R"({"uid":"m1"})"));
        engine().RunFrames(2);
    }
    // Each round: the first snapshot's record and the live change notify twice, the second
    // snapshot's live change twice more.
    EXPECT_EQ(bets.raises.size(), 30u);
    EXPECT_EQ(RoutineHosts(), 1) << "snapshots never leave objects behind";

    // A notification pending when the host's scene unloads is dropped; the next change makes a
    // new host, in the scene active then.
    auto load = engine::SceneManager::LoadSceneAsync(testing::MENU_SCENE, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(engine().RunUntil([&] { return load->isDone(); }));
    // The new scene becomes the active one while the existing host stays in the initial scene, so
    // unloading that scene takes the host away.
    ASSERT_TRUE(
        engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(testing::MENU_SCENE)));
    bets.raises.clear();
    Live()->SetHasOpponentBet(true);
    // The last round left the opponent's bet undecided, so setting it to true scheduled an event.
    // Unloading before the next frame loses that event, but the new value stays in the record.
    ASSERT_TRUE(engine::SceneManager::UnloadSceneAsync(engine::Engine::INITIAL_SCENE_NAME));
    engine().RunFrames(3);
    EXPECT_TRUE(bets.raises.empty());
    EXPECT_EQ(RoutineHosts(), 0);

    // The record still holds true from the lost change, so false is a real change and needs a host
    // again.
    Live()->SetHasOpponentBet(false);
    engine().RunFrames(2);
    // alice is not the challenger here: the opponent's flag is her own.
    EXPECT_EQ(bets.Seen(), (Seen{{"challenger", false}}));
    EXPECT_EQ(RoutineHosts(), 1);
}

// Covers the defaults and key names of the bet record, the two records kept in PlayerPrefs, and
// the reaction types in JSON.
TEST_F(MatchRecordTest, TheSmallRecordsKeepTheirJsonFormAndStoredCopies) {
    auto bet =
        platform::json::Read<BetDetail>(R"({"bet_amount":50,"bet_commission":5,"opponent_can_bet":false})");
    ASSERT_TRUE(bet.HasValue());
    EXPECT_EQ(bet->BetAmount, 50);
    EXPECT_EQ(bet->BetCommission, 5);
    EXPECT_TRUE(bet->UserCanBet) << "absent reads as true";
    EXPECT_FALSE(bet->OpponentCanBet);

    WaitlistData receiver{"old"};
    WaitlistData::SaveWaitlistData(WaitlistData{"m7"});
    EXPECT_EQ(PlayerPrefs::GetString("WaitlistData"), R"({"match":"m7"})")
        << "the argument, not the receiver";
    // Loading returns the stored record and also writes it into the object it is called on, so
    // "old" is replaced by "m7".
    EXPECT_EQ(receiver.LoadWaitlistData().Match, "m7");
    EXPECT_EQ(receiver.Match, "m7");
    WaitlistData::DeleteWaitlistData();
    EXPECT_FALSE(PlayerPrefs::HasKey("WaitlistData"));
    // When nothing is stored, loading blanks the receiver too; the "m7" it held does not survive.
    EXPECT_FALSE(receiver.LoadWaitlistData().Match) << "a blank record when nothing is stored";
    EXPECT_FALSE(receiver.Match);

    BattleArenaModeData arena{true};
    arena.SaveBattleArenaModeData();
    EXPECT_EQ(PlayerPrefs::GetString("BattleArenaModeData"), R"({"BattleArenaMode":true})") << "the receiver";
    BattleArenaModeData off;
    // With a pointer, the pointed-to record is saved and the receiver is left alone. The receiver
    // is still true here, and the load below is what turns it to false.
    arena.SaveBattleArenaModeData(&off);
    EXPECT_EQ(PlayerPrefs::GetString("BattleArenaModeData"), R"({"BattleArenaMode":false})");
    EXPECT_FALSE(arena.LoadBattleArenaModeData().BattleArenaMode);
    EXPECT_FALSE(arena.BattleArenaMode);
    EXPECT_TRUE(BattleArenaModeData{true}.Copy().BattleArenaMode);
    BattleArenaModeData::DeleteBattleArenaModeData();
    EXPECT_FALSE(PlayerPrefs::HasKey("BattleArenaModeData"));

    EXPECT_EQ(platform::json::WriteText(ReactionItem(ReactionType::Lfg, "p1")),
              R"({"type":"lfg","user":"p1"})");
    EXPECT_EQ(platform::json::WriteText(ReactionItem(ReactionType::Devil, "p1")),
              R"({"type":"devil","user":"p1"})");
    // Reaction types are written in lower case but read without regard to case or as a number, so
    // LFG and 5 are both accepted.
    auto reactions = platform::json::Read<std::vector<ReactionData>>(
        R"([{"user":"p2","type":"LFG","id":"r1"},{"user":"p2","type":5,"id":"r2"}])");
    ASSERT_TRUE(reactions.HasValue()) << reactions.Error();
    EXPECT_EQ((*reactions)[0].Type, ReactionType::Lfg);
    EXPECT_EQ((*reactions)[1].Type, ReactionType::Cry);
}

// The converter takes an exact member name, its number, or that number as text. Case differences,
// unlisted numbers and null throw instead of falling back to a default.
TEST(FwdStateConverterTest, WritesTheDeclaredNameAndReadsItExactly) {
    EXPECT_EQ(FwdStateConverter::WriteJson(MatchState::Waiting_Accept).dump(), R"("Waiting_Accept")");
    EXPECT_EQ(FwdStateConverter::ReadJson("Choose_Boon"), MatchState::Choose_Boon);
    EXPECT_EQ(FwdStateConverter::ReadJson("14"), MatchState::Waiting_Accept);
    EXPECT_EQ(FwdStateConverter::ReadJson(14), MatchState::Waiting_Accept);
    EXPECT_THROW(FwdStateConverter::ReadJson("waiting_accept"), std::invalid_argument)
        << "letter case counts";
    EXPECT_THROW(FwdStateConverter::ReadJson("99"), std::invalid_argument);
    EXPECT_THROW(FwdStateConverter::ReadJson(nullptr), std::invalid_argument);
    EXPECT_TRUE(FwdStateConverter::CanConvert(typeid(MatchState)));
    // ReactionType is an enum as well, so this shows that the converter accepts MatchState in
    // particular and not enums in general.
    EXPECT_FALSE(FwdStateConverter::CanConvert(typeid(ReactionType)));
}

}  // namespace
}  // namespace vxc
