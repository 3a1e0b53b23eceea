// 1,000 sequential GETs on loopback: through HttpClient (worker thread, reply awaited on the
// main thread through the queue) against one reused libcurl easy handle on the calling
// thread. The gap between the two is the cost of the hand-offs; goal: under 1.2 times.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "platform/http/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MainThreadPump.h"

namespace {

using vxc::platform::http::HttpClient;
using vxc::platform::http::HttpRequest;
using vxc::testing::LoopbackServer;
using vxc::testing::ScriptedReply;

constexpr int REQUESTS = 1000;
constexpr const char* PATH = "/ping";

// One server for both runs, so both talk to the same thread pool and keep-alive settings.
LoopbackServer& Server() {
    static LoopbackServer server;
    static const bool scripted = [] {
        ScriptedReply pong;
        pong.body = R"({"pong":true})";
        server.Script("GET", PATH, pong);
        return true;
    }();
    (void)scripted;
    return server;
}

void BM_HttpClientSequentialGets(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + PATH;
    HttpClient client;
    const HttpRequest request{"GET", url, {}, ""};
    auto getOnce = [&]() -> bool {
        auto task = client.Send(request);
        if (!vxc::testing::PumpMainThreadUntil([&] { return task.IsDone(); })) return false;
        const auto& reply = task.Result();
        benchmark::DoNotOptimize(reply.body.data());
        return reply.completed && reply.status == 200;
    };
    if (!getOnce()) state.SkipWithError("warm-up request failed");  // opens the connection
    for (auto _ : state) {
        for (int i = 0; i < REQUESTS; ++i) {
            if (!getOnce()) {
                state.SkipWithError("request failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * REQUESTS);
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BM_CurlEasySequentialGets(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + PATH;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    auto getOnce = [&]() -> bool {
        body.clear();
        long status = 0;
        CURLcode rc = curl_easy_perform(easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        benchmark::DoNotOptimize(body.data());
        return rc == CURLE_OK && status == 200;
    };
    if (!getOnce()) state.SkipWithError("warm-up request failed");
    for (auto _ : state) {
        for (int i = 0; i < REQUESTS; ++i) {
            if (!getOnce()) {
                state.SkipWithError("request failed");
                break;
            }
        }
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations() * REQUESTS);
}

BENCHMARK(BM_CurlEasySequentialGets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HttpClientSequentialGets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
