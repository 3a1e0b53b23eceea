/*
 * Checks that the data roots tell the rest of the client about changes through the static
 * DataEvents. A setter first stores the new value and then raises its event, if it has one, with
 * the stored value as payload. A recorder subscribes to the events and notes name and payload
 * address, which lets one table-driven test compare what was raised with what the getter returns.
 * Further tests cover repeated assignment, a throwing subscriber and the live match, which stays
 * silent until it has an id.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/DataEvents.h"
#include "core/state/FirestoreData.h"
#include "core/state/GameData.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/PlayerData.h"
#include "engine/Event.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

// Reduces a payload to an address, so records of different types can be compared in one table. For
// a shared pointer it is the address of the record, which copies of the pointer share. This
// overload is the more specialised one, so it is chosen over the general one below.
template <class T>
const void* Identity(const std::shared_ptr<T>& record) {
    return record.get();
}
// For payloads held by value, such as an optional list, it is the address of the object itself.
// Equality then proves that the event handed out the stored object and not a copy.
template <class T>
const void* Identity(const T& value) {
    return &value;
}

// Every DataEvents event, with what each raise carried.
class EventRecorder {
public:
    // The payload is kept only for comparing addresses. It does not keep the record alive, so it
    // must not be dereferenced later.
    struct Raise {
        std::string event;
        const void* payload;
    };

    // An event that is not watched here goes unnoticed, and a row expecting no event would then
    // pass wrongly. A new event therefore needs a line here as well.
    EventRecorder() {
        Watch(DataEvents::OnMatchDataChanged, "OnMatchDataChanged");
        Watch(DataEvents::OnReactionDataChanged, "OnReactionDataChanged");
        Watch(DataEvents::OnWaitlistDataChanged, "OnWaitlistDataChanged");
        Watch(DataEvents::OnAlienDataChanged, "OnAlienDataChanged");
        Watch(DataEvents::OnEggDataChanged, "OnEggDataChanged");
        Watch(DataEvents::OnPlayerOnboardedDataChanged, "OnPlayerOnboardedDataChanged");
        Watch(DataEvents::OnMatchResultDataChanged, "OnMatchResultDataChanged");
        Watch(DataEvents::OnLeaderboardDataChanged, "OnLeaderboardDataChanged");
        Watch(DataEvents::OnTimeDataChanged, "OnTimeDataChanged");
        Watch(DataEvents::OnMaintenanceDataChanged, "OnMaintenanceDataChanged");
        Watch(DataEvents::OnDailyTaskDataChanged, "OnDailyTaskDataChanged");
        Watch(DataEvents::OnBattleArenasDataChanged, "OnBattleArenasDataChanged");
        Watch(DataEvents::OnBattleArenaLeaderboardDataChanged, "OnBattleArenaLeaderboardDataChanged");
        Watch(DataEvents::OnGameStatusDataChanged, "OnGameStatusDataChanged");
        Watch(DataEvents::OnBattleArenaModeDataChanged, "OnBattleArenaModeDataChanged");
        Watch(DataEvents::OnShopRaritySectionDataChanged, "OnShopRaritySectionDataChanged");
        Watch(DataEvents::OnPlayerProfileDataChanged, "OnPlayerProfileDataChanged");
        Watch(DataEvents::OnTutorialDataChanged, "OnTutorialDataChanged");
        Watch(DataEvents::OnDeviceDetailsChanged, "OnDeviceDetailsChanged");
        Watch(DataEvents::OnChallengerBettingStateChanged, "OnChallengerBettingStateChanged");
        Watch(DataEvents::OnOpponentBettingStateChanged, "OnOpponentBettingStateChanged");
    }

    // Raises in the order they happened, which lets tests check both the number and the sequence.
    std::vector<Raise> raises;

private:
    // Subscribes a handler that notes each raise under the given name. Identity takes one
    // argument, so only events with a single payload can be watched. If a value payload were
    // copied on its way here, its address would differ from the stored one and the table test
    // would fail.
    template <class... Args>
    void Watch(engine::Event<Args...>& event, std::string name) {
        // The handler captures this, so a recorder must stay where it was built while its
        // subscriptions live.
        _subscriptions.emplace_back(event, [this, name](Args... args) {
            raises.push_back({name, Identity(args...)});
        });
    }

    // Declared after raises and therefore destroyed before it, so the subscriptions are gone by
    // the time the list they write to is.
    std::vector<engine::Subscription> _subscriptions;
};

class DataEventsTest : public testing::StateFixture {};

// Runs each setter in the table under a fresh recorder and checks for exactly one raise, or none
// where the row names no event.
TEST_F(DataEventsTest, EachSetterStoresThenRaisesItsEventWithTheStoredValueOrNone) {
    PlayerData player;
    GameData game;
    FirestoreData firestore;
    struct Row {
        const char* property;
        std::function<const void*()> set;  // sets a new value, returns what the root now holds
        const char* event;                 // "" for none
    };
    // The rows run in order on the same three roots, so a later row sees what an earlier one
    // stored. Each set function returns the address read back through the getter, not the one
    // passed in.
    const Row rows[] = {
        {"PlayerData.MatchResultData",
         [&] {
             player.SetMatchResultData(std::make_shared<MatchResultData>());
             return Identity(player.GetMatchResultData());
         },
         "OnMatchResultDataChanged"},
        {"PlayerData.PlayerOnboardData",
         [&] {
             player.SetPlayerOnboardData(std::make_shared<PlayerOnboardData>());
             return Identity(player.GetPlayerOnboardData());
         },
         "OnPlayerOnboardedDataChanged"},
        {"PlayerData.AlienData",
         [&] {
             player.SetAlienData(std::make_shared<AlienData>());
             return Identity(player.GetAlienData());
         },
         "OnAlienDataChanged"},
        {"PlayerData.EggData",
         [&] {
             player.SetEggData(std::make_shared<EggData>());
             return Identity(player.GetEggData());
         },
         "OnEggDataChanged"},
        {"PlayerData.PlayerProfileData",
         [&] {
             player.SetPlayerProfileData(std::make_shared<PlayerProfileData>());
             return Identity(player.GetPlayerProfileData());
         },
         "OnPlayerProfileDataChanged"},
        {"PlayerData.UserDetails",
         [&] {
             // Storing user details is silent: code that depends on them gets no signal and has to
             // read them itself.
             player.SetUserDetails(std::make_shared<UserDetails>());
             return Identity(player.GetUserDetails());
         },
         ""},
        {"GameData.LeaderboardData",
         [&] {
             game.SetLeaderboardData(std::make_shared<LeaderboardData>());
             return Identity(game.GetLeaderboardData());
         },
         "OnLeaderboardDataChanged"},
        {"GameData.TimeData",
         [&] {
             game.SetTimeData(std::make_shared<TimeData>());
             return Identity(game.GetTimeData());
         },
         "OnTimeDataChanged"},
        {"GameData.MaintenanceData",
         [&] {
             game.SetMaintenanceData(std::make_shared<MaintenanceData>());
             return Identity(game.GetMaintenanceData());
         },
         "OnMaintenanceDataChanged"},
        {"GameData.DailyTaskData",
         [&] {
             game.SetDailyTaskData(std::make_shared<DailyTaskData>());
             return Identity(game.GetDailyTaskData());
         },
         "OnDailyTaskDataChanged"},
        {"GameData.BattleArenasData",
         [&] {
             auto arenas = std::make_shared<BattleArenasData>();
             // Puts a list of two arenas into the optional. The event carries this list and not
             // the record around it, so the address of the list is returned.
             arenas->BattleArenas.emplace(2);
             game.SetBattleArenasData(arenas);
             return Identity(game.GetBattleArenasData()->BattleArenas);
         },
         "OnBattleArenasDataChanged"},
        {"BattleArenasData.SetBattleArenas",
         [&] {
             // Replacing the list inside the stored record raises the same event as replacing the
             // record.
             game.GetBattleArenasData()->SetBattleArenas(std::vector<BattleArenaData>(3));
             return Identity(game.GetBattleArenasData()->BattleArenas);
         },
         "OnBattleArenasDataChanged"},
        {"GameData.BattleArenaLeaderboardData",
         [&] {
             // Has the same type as the general leaderboard but its own event, so the name check
             // catches a mix-up that the compiler would accept.
             game.SetBattleArenaLeaderboardData(std::make_shared<LeaderboardData>());
             return Identity(game.GetBattleArenaLeaderboardData());
         },
         "OnBattleArenaLeaderboardDataChanged"},
        {"GameData.GameStatusData",
         [&] {
             game.SetGameStatusData(std::make_shared<GameStatusData>());
             return Identity(game.GetGameStatusData());
         },
         "OnGameStatusDataChanged"},
        {"GameData.ShopRaritySectionData",
         [&] {
             game.SetShopRaritySectionData(std::vector<ShopRaritySection>(4));
             return Identity(game.GetShopRaritySectionData());
         },
         "OnShopRaritySectionDataChanged"},
        {"GameData.CoinPackSectionData",
         [&] {
             game.SetCoinPackSectionData(std::vector<CoinPackItem>(5));
             return Identity(game.GetCoinPackSectionData());
         },
         ""},
        {"GameData.DeviceDetails",
         [&] {
             // Stored by value: the address compared is that of the object held in the root, not
             // of the text passed in.
             game.SetDeviceDetails("header.payload.signature");
             return Identity(game.GetDeviceDetails());
         },
         "OnDeviceDetailsChanged"},
        {"GameData.BetDetails",
         [&] {
             game.SetBetDetails(std::make_shared<BetDetail>());
             return Identity(game.GetBetDetails());
         },
         ""},
        {"FirestoreData.BattleArenaModeData",
         [&] {
             firestore.SetBattleArenaModeData(std::make_shared<BattleArenaModeData>());
             return Identity(firestore.GetBattleArenaModeData());
         },
         "OnBattleArenaModeDataChanged"},
        {"FirestoreData.ReactionData",
         [&] {
             firestore.SetReactionData(std::vector<ReactionData>(2));
             return Identity(firestore.GetReactionData());
         },
         "OnReactionDataChanged"},
        {"FirestoreData.WaitlistData",
         [&] {
             firestore.SetWaitlistData(std::make_shared<WaitlistData>());
             return Identity(firestore.GetWaitlistData());
         },
         "OnWaitlistDataChanged"},
    };
    for (const auto& row : rows) {
        // Created anew for each row, so the count starts at zero and raises from earlier rows do
        // not mix in.
        EventRecorder recorder;
        const void* stored = row.set();
        // Without this check a null stored value would match a null payload and the row would pass
        // without proving anything.
        ASSERT_NE(stored, nullptr) << row.property;
        if (std::string(row.event).empty()) {
            // The front element is read only when the expectation fails, because the message after
            // it is evaluated only then. At that point the list is not empty.
            EXPECT_TRUE(recorder.raises.empty())
                << row.property << " raised " << recorder.raises.front().event;
            continue;
        }
        ASSERT_EQ(recorder.raises.size(), 1u) << row.property;
        EXPECT_EQ(recorder.raises[0].event, row.event) << row.property;
        EXPECT_EQ(recorder.raises[0].payload, stored) << row.property << " must carry the stored value";
    }
}

// Looks at what subscribers receive and not at addresses. The arena handler reports 99 for a
// payload without a list, a value that differs from both the starting 0 and the real size of 3.
TEST_F(DataEventsTest, EventPayloadsCarryTheNewContent) {
    GameData game;
    std::optional<std::string> token;
    std::size_t arenas = 0;
    engine::Subscription a(DataEvents::OnDeviceDetailsChanged,
                           [&](const std::optional<std::string>& t) { token = t; });
    engine::Subscription b(
        DataEvents::OnBattleArenasDataChanged,
        [&](const std::optional<std::vector<BattleArenaData>>& list) { arenas = list ? list->size() : 99; });
    game.SetDeviceDetails("jwt");
    game.GetBattleArenasData()->SetBattleArenas(std::vector<BattleArenaData>(3));
    EXPECT_EQ(token, "jwt");
    EXPECT_EQ(arenas, 3u);
    // The record exists but its list is unset. The event is still raised, with an empty optional,
    // so subscribers must check before using the list.
    game.SetBattleArenasData(std::make_shared<BattleArenasData>());  // a record without a list
    EXPECT_EQ(arenas, 99u);
}

// The setter does not compare old and new: assigning the very same pointer twice gives two raises.
// Subscribers must cope with being told again about unchanged data.
TEST_F(DataEventsTest, FirestoreSettersRaiseOnEveryAssignmentEvenOfTheSameValue) {
    FirestoreData firestore;
    EventRecorder recorder;
    auto same = firestore.GetWaitlistData();
    firestore.SetWaitlistData(same);
    firestore.SetWaitlistData(same);
    EXPECT_EQ(recorder.raises.size(), 2u);
}

// The exception is not swallowed, so a caller of the setter can see a fault from a subscriber. The
// new value is already stored by then, and the getter returns it.
TEST_F(DataEventsTest, ASubscribersExceptionReachesTheSetterAfterTheStore) {
    PlayerData player;
    engine::Subscription faulty(DataEvents::OnAlienDataChanged, [](const std::shared_ptr<AlienData>&) {
        throw std::runtime_error("screen fault");
    });
    auto aliens = std::make_shared<AlienData>();
    EXPECT_THROW(player.SetAlienData(aliens), std::runtime_error);
    EXPECT_EQ(player.GetAlienData(), aliens);
}

TEST_F(DataEventsTest, TheLiveMatchRaisesOnlyOnceItHasAnId) {
    auto& storage = *LocalDataStorage::Instance();
    // A reference to the record that the storage holds. SetMatchData fills this record with the
    // content of another and does not swap the pointer, so holders of the live match keep seeing
    // current data.
    const auto& live = storage.FirestoreData->GetMatchData();
    EventRecorder recorder;

    auto named = std::make_shared<MatchData>();
    named->NameChallenger = "alice";
    // The content is taken over even without an id; only the event is held back.
    live->SetMatchData(named);  // no id yet
    EXPECT_TRUE(recorder.raises.empty());
    EXPECT_EQ(live->NameChallenger, "alice");

    auto found = std::make_shared<MatchData>();
    found->SetUid("match-7");
    live->SetMatchData(found);
    ASSERT_EQ(recorder.raises.size(), 1u);
    EXPECT_EQ(recorder.raises[0].event, "OnMatchDataChanged");
    // The payload is the live record, not the one passed to SetMatchData.
    EXPECT_EQ(recorder.raises[0].payload, live.get());
    EXPECT_EQ(live->GetUid(), "match-7");
    // Taking over a match with an id also updates the id in the cached API data.
    EXPECT_EQ(storage.CachedAPIData->MatchUid, "match-7");
    // The second record has no challenger name, so alice is gone: the content is replaced as a
    // whole, not merged field by field.
    EXPECT_FALSE(live->NameChallenger.has_value());

    // Null is refused before anything changes: the id stays match-7 and the raise count stays at
    // 1.
    EXPECT_THROW(live->SetMatchData(nullptr), std::invalid_argument);
    EXPECT_EQ(live->GetUid(), "match-7");
    EXPECT_EQ(recorder.raises.size(), 1u);
}

}  // namespace
}  // namespace vxc
