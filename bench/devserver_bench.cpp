// The devserver under load on loopback: requests per second of a typical signed-in read, and a
// request's latency while a hundred document feeds stay open.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"

namespace {

using Json = nlohmann::ordered_json;

// Owns the server together with the two credentials of its one account: `access` goes into the
// bearer header of game requests, `databaseToken` is traded for a document database session.
struct Session {
    std::unique_ptr<vxc::devserver::DevServer> server;
    std::string access;
    std::string databaseToken;
};

// Registers through the public routes in their required order: the request creates a code, the
// mailbox reveals it, and the registration spends it for the tokens.
Session Start() {
    Session s;
    vxc::devserver::DevServerOptions options;
    // The mailbox route read below is a control route.
    options.control = true;
    options.randomSeed = 1;
    s.server = std::make_unique<vxc::devserver::DevServer>(options);
    s.server->Start();
    httplib::Client client(s.server->BaseUrl());
    client.Post("/user/email/register/request/", R"({"email":"bench@example.com"})", "application/json");
    auto mail = client.Get("/control/mailbox?email=bench@example.com");
    const std::string code = Json::parse(mail->body)["code"];
    auto reg = client.Post(
        "/user/email/register/",
        Json{{"code_candidate", code}, {"email", "bench@example.com"}, {"password", "bench-pw-1"}}.dump(),
        "application/json");
    Json account = Json::parse(reg->body);
    s.access = account["access"];
    s.databaseToken = account["firebase_token"];
    return s;
}

// Both benchmarks share this loop, so the difference between their times comes from the open
// feeds.
void SignedInRead(benchmark::State& state, vxc::devserver::DevServer& server, const std::string& access) {
    httplib::Client client(server.BaseUrl());
    client.set_tcp_nodelay(true);
    // One connection serves all iterations, so connecting is not paid on each request.
    client.set_keep_alive(true);
    const httplib::Headers headers{{"Authorization", "Bearer " + access}};
    for (auto _ : state) {
        auto result = client.Get("/matches/eggs/", headers);
        if (!result || result->status != 200) state.SkipWithError("the request failed");
        benchmark::DoNotOptimize(result->body.size());
    }
    // Turns the iteration count into requests per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_SignedInRead(benchmark::State& state) {
    Session s = Start();
    SignedInRead(state, *s.server, s.access);
}
// Wall time is needed because the server works on other threads, whose time the benchmark thread's
// CPU clock leaves out.
BENCHMARK(BM_SignedInRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SignedInReadWithHundredFeedsOpen(benchmark::State& state) {
    Session s = Start();
    httplib::Client signin(s.server->BaseUrl());
    auto reply = signin.Post("/docdb/signin", Json{{"token", s.databaseToken}}.dump(), "application/json");
    const std::string session = Json::parse(reply->body)["session"];
    std::atomic<bool> stop{false};
    std::atomic<int> open{0};
    std::vector<std::thread> feeds;
    // Each feed needs its own thread, since Get blocks while its stream is open.
    for (int i = 0; i < 100; ++i) {
        feeds.emplace_back([&] {
            httplib::Client client(s.server->BaseUrl());
            bool counted = false;
            client.Get("/docdb/feed", {{"Authorization", "Bearer " + session}},
                       [&](const char*, std::size_t) {
                           // A feed counts once, at its first chunk: three chunks still add 1 to
                           // `open`.
                           if (!counted) {
                               counted = true;
                               ++open;
                           }
                           // Returning false cancels the request, so a feed ends at the first
                           // chunk that arrives after `stop` is set.
                           return !stop;
                       });
        });
    }
    while (open < 100) std::this_thread::yield();
    // Timing begins only once all 100 feeds have received data.
    SignedInRead(state, *s.server, s.access);
    stop = true;
    // The threads use this function's locals by reference, so they must end before it returns.
    for (auto& t : feeds) t.join();
}
BENCHMARK(BM_SignedInReadWithHundredFeedsOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
