#pragma once
// Fixture of the request-core tests: the client state of StateFixture, a scripted loopback
// server, a real HTTP transport to it that can be told to fault before the next sends (a network
// fault cannot be staged on loopback), and a capture of the log that must never show a secret.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/services/BaseService.h"
#include "client/services/HttpTransport.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "core/records/PlayerOnboardData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "platform/json/Field.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {

// A service of the tests that opens the call styles to them.
class ProbeService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "ProbeService";

    ProbeService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    using BaseService::Call;
    using BaseService::OnResult;
    using BaseService::ParseRequestAsync;
    using BaseService::PassThroughRequestAsync;
    using BaseService::RawTextRequestAsync;
    using BaseService::ReplyRules;
    using BaseService::RequireText;
    using BaseService::Store;
};

// A reply record of the tests.
struct ProbeRecord {
    std::string Name;
    int Level = 7;

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("name", &ProbeRecord::Name), Field("level", &ProbeRecord::Level)};
    }
};

// Forwards to a real HTTP client, except that each queued fault is thrown by one send.
class FaultyTransport {
public:
    explicit FaultyTransport(platform::http::HttpClientOptions options = {})
        : _state(std::make_shared<State>()) {
        _state->network = MakeHttpTransport(options);
    }

    // The next sends throw these messages, one each, before anything reaches the network.
    void FailNext(int count, const std::string& message) {
        for (int i = 0; i < count; ++i) _state->faults.push_back(message);
    }
    int Sends() const { return _state->sends; }

    HttpTransport Transport() const {
        return [state = _state](platform::http::HttpRequest request) {
            ++state->sends;
            if (!state->faults.empty()) {
                std::string message = state->faults.front();
                state->faults.pop_front();
                throw std::runtime_error(message);
            }
            return state->network(std::move(request));
        };
    }

private:
    struct State {
        HttpTransport network;
        std::deque<std::string> faults;
        int sends = 0;
    };
    std::shared_ptr<State> _state;
};

inline ScriptedReply Reply(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}
inline ScriptedReply Dropped() {
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}
// The headers and half the body, then the connection closes.
inline ScriptedReply CutShort(int status, std::string body) {
    ScriptedReply reply = Reply(status, std::move(body));
    reply.drop = ScriptedReply::Drop::MidBody;
    return reply;
}
inline ScriptedReply Unanswered() {
    ScriptedReply reply;
    reply.delay = LoopbackServer::MAX_DELAY;  // cut short when the server stops
    return reply;
}

// Texts as expected: "{*}" in a pattern stands for any run of characters (the transport's own
// description of a failure).
inline void ExpectTexts(const std::vector<std::string>& patterns, const std::vector<std::string>& texts) {
    ASSERT_EQ(texts.size(), patterns.size()) << ::testing::PrintToString(texts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& pattern = patterns[i];
        auto star = pattern.find("{*}");
        if (star == std::string::npos) {
            EXPECT_EQ(texts[i], pattern);
            continue;
        }
        std::string head = pattern.substr(0, star);
        std::string tail = pattern.substr(star + 3);
        bool fits = texts[i].size() >= head.size() + tail.size() && texts[i].starts_with(head) &&
                    texts[i].ends_with(tail) && texts[i].size() > head.size() + tail.size();
        EXPECT_TRUE(fits) << "text:    " << texts[i] << "\npattern: " << pattern;
    }
}

class ServiceFixture : public StateFixture {
protected:
    // Never to be seen in a log line.
    static constexpr char TOKEN[] = "tok-7f3a-SECRET";
    static constexpr char PAYLOAD[] = R"({"password":"payload-SECRET"})";

    void TearDown() override {
        // Let the cloud database finish what a test left queued, so no coroutine is left waiting
        // on it when the engine goes.
        if (_cloud) {
            auto flushed = _cloud->Flush();
            engine().RunUntil([&] { return flushed.IsDone(); }, 1000);
        }
        for (const auto& entry : _log.Entries()) {
            for (const char* secret : {TOKEN, "payload-SECRET", "Bearer"}) {
                EXPECT_EQ(entry.message.find(secret), std::string::npos) << "logged: " << entry.message;
            }
        }
        StateFixture::TearDown();
        if (_cloud) FirebaseAndroidSolution::SetDefaultDatabase(nullptr);
    }

    // An in-memory cloud database behind FirestoreManager, as the boot scene places it.
    void StartCloud() {
        _cloud = std::make_shared<platform::docdb::InMemoryDocumentDatabase>();
        FirebaseAndroidSolution::SetDefaultDatabase(_cloud);
        auto& object = engine::GameObject::Create("Firestore");
        _solution = &object.AddComponent<FirebaseAndroidSolution>();
        auto& webgl = object.AddComponent<FirebaseWebglSolution>();
        auto& manager = object.AddComponent<FirestoreManager>();
        manager.SetAndroidSolution(_solution);
        manager.SetWebglSolution(&webgl);
        engine().RunFrame();
    }
    // Every cloud operation queued so far has run and its snapshots reached the main thread.
    void SettleCloud() {
        auto flushed = _cloud->Flush();
        ASSERT_TRUE(engine().RunUntil([&] { return flushed.IsDone(); }));
    }
    bool CloudHas(const std::string& path) {
        auto read = _cloud->GetDocument(path);
        EXPECT_TRUE(engine().RunUntil([&] { return read.IsDone(); }));
        return read.Result().exists;
    }

    ProbeService Service(bool enableAPIMocking = false) const {
        return ProbeService(_server.BaseUrl(), enableAPIMocking, _network.Transport());
    }
    // On a client of its own: a dropped connection that was kept alive from an earlier request
    // is sent again once by the HTTP client, which would blur the count of requests.
    ProbeService FreshService(const FaultyTransport& network = FaultyTransport()) const {
        return ProbeService(_server.BaseUrl(), false, network.Transport());
    }

    // The signed-in account's access token; none signs out.
    void StoreAccessToken(const std::optional<std::string>& token) {
        auto& player = *LocalDataStorage::Instance()->PlayerData;
        if (!token) {
            player.SetPlayerOnboardData(nullptr);
            return;
        }
        auto read = platform::json::Read<PlayerOnboardData>(
            platform::json::Dump(platform::json::Json{{"access", *token}, {"name", "Ann"}}));
        player.SetPlayerOnboardData(std::make_shared<PlayerOnboardData>(std::move(read).Value()));
    }

    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); })) << "the task did not end";
        return task.Result();
    }

    // Checks a table row of one operation against what the server saw since it had seen
    // `sentBefore` requests: nothing when the row names no verb, else exactly its request (the
    // query too, for rows that have one); and that onError received just the row's error.
    template <class Row>
    void ExpectExchange(const Row& row, std::size_t sentBefore,
                        const std::vector<std::string>& errors) const {
        const auto requests = _server.Requests();
        if (row.verb.empty()) {
            EXPECT_EQ(requests.size(), sentBefore);
        } else {
            ASSERT_EQ(requests.size(), sentBefore + 1);
            EXPECT_EQ(requests.back().verb, row.verb);
            EXPECT_EQ(requests.back().path, row.path);
            if constexpr (requires { row.query; }) {
                EXPECT_EQ(requests.back().query, row.query);
            }
            EXPECT_EQ(requests.back().body, row.body);
        }
        ExpectTexts(row.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.error},
                    errors);
    }

    // The messages of one level logged since the log held `from` entries.
    std::vector<std::string> Logged(engine::LogLevel level, std::size_t from = 0) const {
        std::vector<std::string> messages;
        auto entries = _log.Entries();
        for (std::size_t i = from; i < entries.size(); ++i) {
            if (entries[i].level == level) messages.push_back(entries[i].message);
        }
        return messages;
    }
    std::size_t LogSize() const { return _log.Entries().size(); }

    LoopbackServer _server;
    FaultyTransport _network;
    engine::LogCapture _log;
    std::shared_ptr<platform::docdb::InMemoryDocumentDatabase> _cloud;
    FirebaseAndroidSolution* _solution = nullptr;
};

}  // namespace vxc::testing
