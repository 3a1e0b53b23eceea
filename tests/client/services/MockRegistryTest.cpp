/*
 * Drives requests through ProbeService to pin down how the mock registry, kept as JSON in
 * PlayerPrefs, changes retries and what it saves. Send scripts the server's answer and queues
 * network faults before it makes the call, so the send count shows whether a retry took place.
 * Stored reads the saved JSON back from the device, and Restart rebuilds LocalDataStorage from it.
 * A key counts as new for the whole run that records it and as known after Restart, so the tests
 * depend on the order of these calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/BaseService.h"
#include "core/state/LocalDataStorage.h"
#include "engine/PlayerPrefs.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::LogLevel;
using engine::PlayerPrefs;

constexpr const char* KEY = "APIMockData";
const std::string EXHAUSTED_MOCKED = "API call to '' failed after 3 attempt(s). No response returned.";

// With the mocking switch on.
class MockRegistryTest : public ServiceFixture {
protected:
    // Instance() is called for its effect alone, so the storage exists before SetUp and the test
    // body run.
    MockRegistryTest() { LocalDataStorage::Instance(); }

    // A request that meets `faults` network faults before the server answers 200.
    ServiceReply Send(const std::string& endpoint, const std::string& method, int faults = 0,
                      bool mocking = true) {
        _server.Script(method, endpoint, Reply(200, "{}"));
        _network.FailNext(faults, "NetworkError");
        // The service is a local, so Await has to finish the request before this function returns.
        ProbeService service = Service(mocking);
        return Await(service.SendRequestAsync(endpoint, "", method));
    }
    static std::string Stored() {
        PlayerPrefs::Reload();  // what is on the device, not only in memory
        // The fallback text tells a missing key from one saved with an empty value.
        return PlayerPrefs::GetString(KEY, "<absent>");
    }
    // The old instance goes before the reload, so the new one starts from what the device holds.
    static void Restart() {
        LocalDataStorage::Instance()->DestroyInstance();
        PlayerPrefs::Reload();
        LocalDataStorage::Instance();
    }
};

TEST_F(MockRegistryTest, ANewKeyGetsOneAttemptAndIsRecordedUntilTheNextStart) {
    ServiceReply reply = Send("/user/detail/", "GET", 1);
    EXPECT_EQ(reply.Body, std::nullopt);
    EXPECT_EQ(_network.Sends(), 1) << "no retry after the network fault";
    EXPECT_EQ(Logged(LogLevel::Error), std::vector<std::string>{EXHAUSTED_MOCKED});
    EXPECT_EQ(Stored(), R"({"_mockedEndpoints":{"/user/detail/GET":1}})");

    // Same run, same key: one attempt again, and the registry is saved again.
    PlayerPrefs::DeleteKey(KEY);
    // Saves the deletion too; otherwise the reload in Stored() could bring back the old entry and
    // hide a missing save.
    PlayerPrefs::Save();
    EXPECT_EQ(Send("/user/detail/", "GET").Body, "{}");
    EXPECT_EQ(Stored(), R"({"_mockedEndpoints":{"/user/detail/GET":1}})");
    _network.FailNext(1, "NetworkError");
    ProbeService service = Service(true);
    EXPECT_EQ(
        Await(service.SendRequestAsync("/user/detail/", "", "GET", nullptr, nullptr, "", true, false)).Body,
        std::nullopt);

    Restart();
    EXPECT_EQ(LocalDataStorage::Instance()->APIMockData->MockedEndpoints().at("/user/detail/GET"),
              APIMockData::MockState::TRUE);
    // Sends() runs on through the whole test, so the difference is taken: two faults plus the
    // answered attempt make 3.
    const int sendsBefore = _network.Sends();
    EXPECT_EQ(Send("/user/detail/", "GET", 2).Body, "{}") << "a known key is retried as usual";
    EXPECT_EQ(_network.Sends() - sendsBefore, 3);
    EXPECT_EQ(Stored(), R"({"_mockedEndpoints":{"/user/detail/GET":1}})") << "a known key saves nothing";
}

TEST_F(MockRegistryTest, MatchIdentifiersFallOutOfTheKeys) {
    EXPECT_EQ(Send("/matches/m-1/accept/", "POST").Body, "{}");
    const int sendsBefore = _network.Sends();
    EXPECT_EQ(Send("/matches/m-2/accept/", "POST", 1).Body, std::nullopt)
        << "the second match shares the new key";
    EXPECT_EQ(_network.Sends() - sendsBefore, 1);

    // The expected keys fit endpoint plus method with the segment after "/matches/" cut out.
    // "/matches/" with POST leaves "/matches/", as do the other two methods and "arena-7", while
    // "/matches/aliens/" with GET leaves "/matches//GET".
    for (const char* method : {"POST", "DELETE", "GET"}) Send("/matches/", method);
    Send("/matches/arena-7", "POST");
    // The inventory fetches share one key; the acknowledgement keeps what follows the segment.
    Send("/matches/aliens/", "GET");
    Send("/matches/eggs/", "GET");
    Send("/matches/battle-arenas/results/r-77/ack/", "PATCH");
    EXPECT_EQ(Stored(), R"({"_mockedEndpoints":{"/matches/":1,"/matches//GET":1,"/matches//accept/POST":1,)"
                        R"("/matches//results/r-77/ack/PATCH":1}})");
    // Nine calls were made, but the faulted one for m-2 did not reach the server, which puts
    // arena-7 at index 4.
    ASSERT_EQ(_server.RequestCount(), 8u) << "every request that meets no fault is sent as built";
    EXPECT_EQ(_server.Requests()[0].path, "/matches/m-1/accept/");
    EXPECT_EQ(_server.Requests()[4].path, "/matches/arena-7");
}

TEST_F(MockRegistryTest, WithTheSwitchOffNothingChangesOrIsSaved) {
    EXPECT_EQ(Send("/user/detail/", "GET", 2, false).Body, "{}");
    EXPECT_EQ(_network.Sends(), 3);
    EXPECT_EQ(Stored(), "<absent>");
    EXPECT_TRUE(LocalDataStorage::Instance()->APIMockData->MockedEndpoints().empty());
}

TEST_F(MockRegistryTest, AfterSignOutOnlyTheKeysRecordedSinceAreStored) {
    Send("/user/detail/", "GET");
    // Loads the first key back from the device, so ResetData has a recorded entry to drop.
    Restart();
    LocalDataStorage::Instance()->ResetData();
    Send("/shop/", "GET");
    EXPECT_EQ(Stored(), R"({"_mockedEndpoints":{"/shop/GET":1}})");
}

}  // namespace
}  // namespace vxc::testing
