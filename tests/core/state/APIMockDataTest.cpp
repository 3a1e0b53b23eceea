/*
 * Checks a registry of endpoint keys that remembers across runs which endpoints have been
 * recorded. A key is normalised, marked as in progress and saved as JSON under one preference key;
 * a later run loads that text and turns the entries into mocked ones. Only then does the registry
 * answer that such an endpoint is mocked, so recording and use are separated by a restart. The
 * fixture tests move between memory and stored text, using Reload to see what really was saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/state/APIMockData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::PlayerPrefs;
using State = APIMockData::MockState;

// The preference key under which the JSON text is stored; changing it would orphan registries
// already saved.
constexpr const char* KEY = "APIMockData";

// After each "/matches/" the characters up to the next slash or the end are removed, so requests
// for different ids share one key. Fixed words such as aliens go the same way. In "/matches/POST"
// the method itself is that segment, so POST, GET and DELETE there all collapse to "/matches/".
// Only one segment is dropped: r-77 further on stays.
TEST(APIMockDataKeys, RemoveMatchIdDropsWhatFollowsMatches) {
    struct Case {
        std::string key;
        std::string normalised;
    };
    const Case cases[] = {
        {"/user/detail/GET", "/user/detail/GET"},
        {"/matches/8f2c-41aa/accept/POST", "/matches//accept/POST"},
        {"/matches/aliens/GET", "/matches//GET"},
        {"/matches/eggs/GET", "/matches//GET"},
        {"/matches/battle-arenas/results/r-77/ack/PATCH", "/matches//results/r-77/ack/PATCH"},
        {"/matches/POST", "/matches/"},
        {"/matches/DELETE", "/matches/"},
        {"/matches/GET", "/matches/"},
        {"/matches/arena-5POST", "/matches/"},
        // Every occurrence, and only where characters follow.
        {"/matches/a/matches/b/GET", "/matches//matches//GET"},
        {"/matches//accept/POST", "/matches//accept/POST"},
        {"http://127.0.0.1:8080/matches/m-1/GET", "http://127.0.0.1:8080/matches//GET"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(APIMockData::RemoveMatchId(c.key), c.normalised) << c.key;
    }
}

class APIMockDataTest : public testing::StateFixture {};

TEST_F(APIMockDataTest, MarkedKeysAreSavedAsInProgressAndReadAsTrueAfterARestart) {
    APIMockData registry = APIMockData::LoadAPIMockData();
    EXPECT_TRUE(registry.MockedEndpoints().empty()) << "no stored text: every key is new";

    registry.MarkAsMocked("/matches/m-1/accept/POST");
    EXPECT_EQ(registry.MockedEndpoints().at("/matches//accept/POST"), State::IN_PROGRESS);
    // m-2 normalises to the same key as m-1, so the false answer comes from the IN_PROGRESS state
    // and not from a key that was not found.
    EXPECT_FALSE(registry.IsMocked("/matches/m-2/accept/POST")) << "recorded in this run: not left alone";
    registry.MarkAsMocked("/user/detail/GET");

    PlayerPrefs::Reload();  // a restart
    EXPECT_EQ(PlayerPrefs::GetString(KEY),
              R"({"_mockedEndpoints":{"/matches//accept/POST":1,"/user/detail/GET":1}})");
    APIMockData next = APIMockData::LoadAPIMockData();
    EXPECT_EQ(next.MockedEndpoints().at("/user/detail/GET"), State::IN_PROGRESS);
    // Turns the loaded entries into mocked ones in memory only. The stored numbers stay 1, so the
    // next start begins from the same text.
    next.SetMockStates();
    EXPECT_TRUE(next.IsMocked("/matches/m-9/accept/POST"));
    EXPECT_TRUE(next.IsMocked("/user/detail/GET"));
    EXPECT_FALSE(next.IsMocked("/user/detail/POST"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString(KEY),
              R"({"_mockedEndpoints":{"/matches//accept/POST":1,"/user/detail/GET":1}})")
        << "SetMockStates stores nothing";
}

TEST_F(APIMockDataTest, ClearingKeepsTheStoredTextAndDeletingRemovesIt) {
    // The stored numbers are the states: 0 reads as FALSE, and a key stored as 2 counts as mocked
    // straight after loading, without SetMockStates.
    PlayerPrefs::SetString(KEY, R"({"_mockedEndpoints":{"/a/GET":2,"/b/POST":0}})");
    APIMockData registry = APIMockData::LoadAPIMockData();
    EXPECT_EQ(registry.MockedEndpoints().size(), 2u);
    EXPECT_EQ(registry.MockedEndpoints().at("/b/POST"), State::FALSE);
    EXPECT_TRUE(registry.IsMocked("/a/GET"));

    registry.ClearMocks();
    EXPECT_TRUE(registry.MockedEndpoints().empty());
    EXPECT_TRUE(PlayerPrefs::HasKey(KEY));
    registry.MarkAsMocked("/c/GET");
    EXPECT_EQ(PlayerPrefs::GetString(KEY), R"({"_mockedEndpoints":{"/c/GET":1}})")
        << "the next save holds only what was recorded since";

    registry.DeleteAPIMockData();
    EXPECT_TRUE(registry.MockedEndpoints().empty());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
}

// A string stands where a state number is expected. Loading does not throw: it logs a warning
// naming the preference key and returns an empty registry.
TEST_F(APIMockDataTest, AnUnreadableStoredRegistryStartsEmpty) {
    PlayerPrefs::SetString(KEY, R"({"_mockedEndpoints":{"/a/GET":"yes"}})");
    engine::LogCapture log;
    APIMockData registry = APIMockData::LoadAPIMockData();
    EXPECT_TRUE(registry.MockedEndpoints().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"APIMockData\"")) << log.Text();
}

TEST_F(APIMockDataTest, StartUpSetsTheStoredKeysTrueAndSignOutClearsThemInMemory) {
    PlayerPrefs::SetString(KEY, R"({"_mockedEndpoints":{"/user/detail/GET":1}})");
    // Saved before the reload, so that the text is in the store and not just in memory when it is
    // read again.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    auto& storage = *LocalDataStorage::Instance();
    // The test never calls SetMockStates, so the stored 1 must have been turned into a mocked
    // state while the storage was set up.
    EXPECT_TRUE(storage.APIMockData->IsMocked("/user/detail/GET"));

    // Sign-out empties the registry in memory; the stored text is untouched and can be loaded
    // again at the next start.
    storage.ResetData();
    EXPECT_TRUE(storage.APIMockData->MockedEndpoints().empty());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString(KEY), R"({"_mockedEndpoints":{"/user/detail/GET":1}})");
}

}  // namespace
}  // namespace vxc
