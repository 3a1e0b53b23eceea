// GETs on loopback against the test server (one thread serving every connection):
// - 1,000 sequential ones through HttpClient (worker thread, reply awaited on the main
//   thread through the queue) against one reused libcurl easy handle on the calling
//   thread. The gap between the two is the cost of the hand-offs; goal: under 1.2 times.
// - 100 and 1,000 at once through HttpClient against as many easy handles driven by one
//   curl multi handle on the calling thread, with curl's defaults (a socket per request)
//   and with the client's per-host cap; goal: under 1.15 times.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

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

void BM_HttpClientInFlight(benchmark::State& state) {
    const std::string url = Server().BaseUrl() + PATH;
    const int count = static_cast<int>(state.range(0));
    HttpClient client;
    const HttpRequest request{"GET", url, {}, ""};
    auto burst = [&]() -> bool {
        std::vector<vxc::engine::Task<vxc::platform::http::HttpReply>> tasks;
        tasks.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) tasks.push_back(client.Send(request));
        std::size_t done = 0;
        bool ok = vxc::testing::PumpMainThreadUntil([&] {
            while (done < tasks.size() && tasks[done].IsDone()) ++done;
            return done == tasks.size();
        });
        for (auto& task : tasks) ok = ok && task.Result().completed && task.Result().status == 200;
        return ok;
    };
    if (!burst()) state.SkipWithError("warm-up burst failed");  // opens the connections
    for (auto _ : state) {
        if (!burst()) {
            state.SkipWithError("request failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// `hostCap` 0: curl's defaults (a connection per request in flight); otherwise the client's
// per-host cap, with each finished transfer's connection handed on at once as the client does.
void CurlMultiInFlight(benchmark::State& state, long hostCap) {
    const std::string url = Server().BaseUrl() + PATH;
    const int count = static_cast<int>(state.range(0));
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    if (hostCap > 0) curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, hostCap);
    std::vector<CURL*> handles(static_cast<std::size_t>(count));
    std::vector<std::string> bodies(handles.size());
    for (std::size_t i = 0; i < handles.size(); ++i) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 30000L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[i]);
        handles[i] = easy;
    }
    auto burst = [&]() -> bool {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            bodies[i].clear();
            curl_multi_add_handle(multi, handles[i]);
        }
        int running = 1;
        int finished = 0;
        bool ok = true;
        while (finished < count) {
            int harvested = 0;
            do {
                curl_multi_perform(multi, &running);
                harvested = 0;
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                    if (message->msg != CURLMSG_DONE) continue;
                    long status = 0;
                    curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
                    ok = ok && message->data.result == CURLE_OK && status == 200;
                    curl_multi_remove_handle(multi, message->easy_handle);
                    ++harvested;
                }
                finished += harvested;
            } while (hostCap > 0 && harvested > 0);
            if (finished < count) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        return ok;
    };
    if (!burst()) state.SkipWithError("warm-up burst failed");
    for (auto _ : state) {
        if (!burst()) {
            state.SkipWithError("request failed");
            break;
        }
    }
    for (CURL* easy : handles) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_CurlEasySequentialGets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HttpClientSequentialGets)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_CurlMultiInFlight(benchmark::State& state) { CurlMultiInFlight(state, 0); }
void BM_CurlMultiInFlightHostCap(benchmark::State& state) {
    CurlMultiInFlight(state, vxc::platform::http::HttpClientOptions{}.maxConnectionsPerHost);
}

BENCHMARK(BM_CurlMultiInFlight)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlMultiInFlightHostCap)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HttpClientInFlight)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
