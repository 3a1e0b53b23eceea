// GETs on loopback against the test server (one thread serving every connection). Each
// benchmark runs the client and its baselines in turns within every iteration, so a change
// of the machine's load falls on all of them alike. The reported time is the client's; the
// counters give each baseline's time per iteration and the client's ratio to it.
// - 1,000 sequential GETs through HttpClient (worker thread, reply awaited on the main
//   thread through the queue) against one reused libcurl easy handle on the calling thread
//   ("ratio"); goal: under 1.2 times. Beside them a control: the same easy handle on a
//   thread of its own, handed each request by a busy wait. "control_ratio" (the control
//   against the easy handle) is what a worker thread alone costs on this machine, and how
//   far the machine moves a comparison that should come out at 1.
// - 100 and 1,000 at once through HttpClient against as many easy handles driven by one
//   curl multi handle on the calling thread, with curl's defaults (a socket per request,
//   "ratio") and with the client's per-host cap ("ratio_vs_cap"); goal: under 1.15 times.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/SpinWait.h"
#include "platform/http/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MainThreadPump.h"

namespace {

using vxc::platform::http::HttpClient;
using vxc::platform::http::HttpRequest;
using vxc::testing::LoopbackServer;
using vxc::testing::ScriptedReply;
using Clock = std::chrono::steady_clock;

constexpr int SEQUENTIAL_REQUESTS = 1000;
// The sequential run takes turns in blocks of this many GETs: short enough that a change of
// the machine's load falls on both sides, long enough for back-to-back requests.
constexpr int SEQUENTIAL_BLOCK = 50;
constexpr const char* PATH = "/ping";

// One server for every run, so all of them talk to the same loop and keep-alive settings.
const std::string& Url() {
    static LoopbackServer server;
    static const std::string url = [] {
        ScriptedReply pong;
        pong.body = R"({"pong":true})";
        server.Script("GET", PATH, pong);
        return server.BaseUrl() + PATH;
    }();
    return url;
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

CURL* NewEasy(std::string& body) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, Url().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    return easy;
}

// The baseline of the sequential run: one easy handle performing on the calling thread.
class EasyGets {
public:
    EasyGets() : _easy(NewEasy(_body)) {}
    ~EasyGets() { curl_easy_cleanup(_easy); }
    EasyGets(const EasyGets&) = delete;
    EasyGets& operator=(const EasyGets&) = delete;

    bool Run(int count) {
        for (int i = 0; i < count; ++i) {
            _body.clear();
            long status = 0;
            CURLcode rc = curl_easy_perform(_easy);
            curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
            benchmark::DoNotOptimize(_body.data());
            if (rc != CURLE_OK || status != 200) return false;
        }
        return true;
    }

private:
    std::string _body;
    CURL* _easy;
};

// The control of the sequential run: the same easy handle performing on a thread of its
// own, each request handed to it and its end awaited by a busy wait (the thread sleeps
// between runs, so it spins only while it has work). This is the least a client with a
// worker thread can cost; its ratio to the easy handle on the calling thread shows how far
// this machine alone moves such a comparison.
class EasyGetsOnAThread {
public:
    EasyGetsOnAThread() : _thread([this] { Serve(); }) {}
    ~EasyGetsOnAThread() {
        _asked.store(STOP);
        SetRunning(true);
        _thread.join();
    }
    EasyGetsOnAThread(const EasyGetsOnAThread&) = delete;
    EasyGetsOnAThread& operator=(const EasyGetsOnAThread&) = delete;

    bool Run(int count) {
        SetRunning(true);
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) {
            const long ticket = _asked.load() + 1;
            _asked.store(ticket);
            long done = 0;
            while ((done = _done.load()) != ticket && done != FAILED) vxc::engine::SpinPause();
            ok = done != FAILED;
        }
        SetRunning(false);
        return ok;
    }

private:
    static constexpr long STOP = -1;
    static constexpr long FAILED = -2;

    void SetRunning(bool running) {
        _running.store(running);
        _running.notify_one();
    }

    void Serve() {
        long seen = 0;
        while (true) {
            _running.wait(false);
            const long asked = _asked.load();
            if (asked == STOP) return;
            if (asked == seen) {
                vxc::engine::SpinPause();
                continue;
            }
            seen = asked;
            _done.store(_gets.Run(1) ? asked : FAILED);
        }
    }

    EasyGets _gets;
    std::atomic<long> _asked{0};
    std::atomic<long> _done{0};
    std::atomic<bool> _running{false};
    std::thread _thread;  // last: starts once the rest exists
};

// The baseline of the runs in flight: easy handles added to one multi handle at once.
// `hostCap` 0 keeps curl's defaults; otherwise each finished transfer's connection is handed
// on at once, as the client does.
class MultiBursts {
public:
    MultiBursts(int count, long hostCap)
        : _hostCap(hostCap), _handles(static_cast<std::size_t>(count)), _bodies(_handles.size()) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        if (hostCap > 0) curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS, hostCap);
        for (std::size_t i = 0; i < _handles.size(); ++i) _handles[i] = NewEasy(_bodies[i]);
    }
    ~MultiBursts() {
        for (CURL* easy : _handles) curl_easy_cleanup(easy);
        curl_multi_cleanup(_multi);
    }
    MultiBursts(const MultiBursts&) = delete;
    MultiBursts& operator=(const MultiBursts&) = delete;

    bool Run() {
        for (std::size_t i = 0; i < _handles.size(); ++i) {
            _bodies[i].clear();
            curl_multi_add_handle(_multi, _handles[i]);
        }
        const auto count = static_cast<int>(_handles.size());
        int running = 1;
        int finished = 0;
        bool ok = true;
        while (finished < count) {
            int harvested = 0;
            do {
                curl_multi_perform(_multi, &running);
                harvested = 0;
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
                    if (message->msg != CURLMSG_DONE) continue;
                    long status = 0;
                    curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
                    ok = ok && message->data.result == CURLE_OK && status == 200;
                    curl_multi_remove_handle(_multi, message->easy_handle);
                    ++harvested;
                }
                finished += harvested;
            } while (_hostCap > 0 && harvested > 0);
            if (finished < count) curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
        return ok;
    }

private:
    long _hostCap;
    CURLM* _multi = nullptr;
    std::vector<CURL*> _handles;
    std::vector<std::string> _bodies;
};

// `count` GETs through the client, `inFlight` sent at once before the main thread waits.
bool ClientGets(HttpClient& client, int count, int inFlight) {
    const HttpRequest request{"GET", Url(), {}, ""};
    std::vector<vxc::engine::Task<vxc::platform::http::HttpReply>> tasks;
    tasks.reserve(static_cast<std::size_t>(inFlight));
    for (int sent = 0; sent < count; sent += inFlight) {
        tasks.clear();
        for (int i = 0; i < inFlight; ++i) tasks.push_back(client.Send(request));
        std::size_t done = 0;
        if (!vxc::testing::PumpMainThreadUntil([&] {
                while (done < tasks.size() && tasks[done].IsDone()) ++done;
                return done == tasks.size();
            })) {
            return false;
        }
        for (auto& task : tasks) {
            benchmark::DoNotOptimize(task.Result().body.data());
            if (!task.Result().completed || task.Result().status != 200) return false;
        }
    }
    return true;
}

// Seconds `run` took, or a negative value when it failed.
template <typename Run>
double Timed(Run&& run) {
    const auto start = Clock::now();
    const bool ok = run();
    const std::chrono::duration<double> took = Clock::now() - start;
    return ok ? took.count() : -1.0;
}

// Runs the client and each baseline in turns, `rounds` times per iteration (each run doing
// its share of the iteration's work), the client going first every other round. Sets the
// iteration's time to the client's and sums each baseline's time for its counter.
struct Turns {
    benchmark::State& state;
    std::vector<std::pair<const char*, double>> baselines;  // name, seconds summed
    int rounds = 1;
    double clientSeconds = 0;

    // False (and the run marked failed) when any side failed.
    template <typename Client, typename... Baselines>
    bool Take(Client&& client, Baselines&&... baseline) {
        bool ok = true;
        double iterationSeconds = 0;
        auto timeClient = [&] {
            const double s = Timed(client);
            ok = ok && s >= 0;
            iterationSeconds += s;
        };
        for (int round = 0; round < rounds && ok; ++round) {
            const bool clientFirst = (state.iterations() + round) % 2 == 0;
            if (clientFirst) timeClient();
            std::size_t i = 0;
            auto one = [&](auto&& run) {
                const double s = Timed(run);
                ok = ok && s >= 0;
                baselines[i++].second += s;
            };
            (one(baseline), ...);
            if (!clientFirst) timeClient();
        }
        if (!ok) {
            state.SkipWithError("request failed");
            return false;
        }
        clientSeconds += iterationSeconds;
        state.SetIterationTime(iterationSeconds);
        return true;
    }

    // Counters: each baseline's milliseconds per iteration and the client's time against it.
    void Report(const std::vector<const char*>& ratioNames) {
        const double iterations = static_cast<double>(state.iterations());
        if (iterations == 0) return;
        for (std::size_t i = 0; i < baselines.size(); ++i) {
            state.counters[baselines[i].first] = baselines[i].second / iterations * 1e3;
            state.counters[ratioNames[i]] = clientSeconds / baselines[i].second;
        }
    }
};

void BM_SequentialGets(benchmark::State& state) {
    HttpClient client;
    EasyGets easy;
    EasyGetsOnAThread control;
    auto viaClient = [&] { return ClientGets(client, SEQUENTIAL_BLOCK, 1); };
    auto viaEasy = [&] { return easy.Run(SEQUENTIAL_BLOCK); };
    auto viaControl = [&] { return control.Run(SEQUENTIAL_BLOCK); };
    if (!viaClient() || !viaEasy() || !viaControl()) {  // opens the connections
        state.SkipWithError("warm-up request failed");
        return;
    }
    Turns turns{state, {{"curl_easy_ms", 0}, {"control_ms", 0}}, SEQUENTIAL_REQUESTS / SEQUENTIAL_BLOCK};
    for (auto _ : state) {
        if (!turns.Take(viaClient, viaEasy, viaControl)) return;
    }
    turns.Report({"ratio", "ratio_vs_control"});
    // The control against the easy handle: what the thread alone costs on this machine.
    state.counters["control_ratio"] = turns.baselines[1].second / turns.baselines[0].second;
    state.SetItemsProcessed(state.iterations() * SEQUENTIAL_REQUESTS);
}

void BM_InFlight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    HttpClient client;
    MultiBursts multi(count, 0);
    MultiBursts capped(count, vxc::platform::http::HttpClientOptions{}.maxConnectionsPerHost);
    auto viaClient = [&] { return ClientGets(client, count, count); };
    auto viaMulti = [&] { return multi.Run(); };
    auto viaCapped = [&] { return capped.Run(); };
    if (!viaClient() || !viaMulti() || !viaCapped()) {  // opens the connections
        state.SkipWithError("warm-up burst failed");
        return;
    }
    Turns turns{state, {{"curl_multi_ms", 0}, {"curl_multi_cap_ms", 0}}};
    for (auto _ : state) {
        if (!turns.Take(viaClient, viaMulti, viaCapped)) return;
    }
    turns.Report({"ratio", "ratio_vs_cap"});
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_SequentialGets)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_InFlight)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
