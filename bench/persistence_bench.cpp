// What a preference save costs the main thread: PlayerPrefs::Save (the store copied, the
// write left to the background writer) against the same store written the way it used to
// be, serialised and written atomically with fsync on the calling thread. Goal: under 20 us.
// The store holds what the game keeps there: a dozen keys, a few of them JSON records.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace {

using namespace vxc::engine;
namespace fs = std::filesystem;

fs::path DataDirectory() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "vxc-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

std::string Record(int i) {
    nlohmann::json record = {{"user_id", "u-" + std::to_string(i)},
                             {"username", "player" + std::to_string(i)},
                             {"coins", 1000 + i},
                             {"is_onboarded", true},
                             {"season_pass", {{"level", 7}, {"claimed", {1, 2, 3, 4, 5}}}},
                             {"notes", std::string(400, 'x')}};
    return record.dump();
}

void FillStore() {
    Debug::SetConsoleEnabled(false);
    Application::SetPersistentDataPath(DataDirectory());
    PlayerPrefs::Reload();
    for (int i = 0; i < 4; ++i) PlayerPrefs::SetString("Record" + std::to_string(i), Record(i));
    for (int i = 0; i < 8; ++i) PlayerPrefs::SetInt("Flag" + std::to_string(i), i);
    PlayerPrefs::SetString("Email", "player@example.com");
    PlayerPrefs::Save();  // the first save of a run waits for the disk
}

void BM_PreferenceSave(benchmark::State& state) {
    FillStore();
    int i = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt("Counter", ++i);
        benchmark::DoNotOptimize(PlayerPrefs::Save());
    }
    PlayerPrefs::Flush();  // after the timed loop
}

void BM_PreferenceSaveOnTheCallingThread(benchmark::State& state) {
    FillStore();
    PlayerPrefs::Flush();
    const fs::path file = DataDirectory() / "sync.json";
    nlohmann::json root = nlohmann::json::object();
    for (int k = 0; k < 4; ++k) root["Record" + std::to_string(k)] = Record(k);
    for (int k = 0; k < 8; ++k) root["Flag" + std::to_string(k)] = k;
    root["Email"] = "player@example.com";
    int i = 0;
    for (auto _ : state) {
        root["Counter"] = ++i;
        benchmark::DoNotOptimize(WriteFileAtomically(file, root.dump()));
    }
}

BENCHMARK(BM_PreferenceSaveOnTheCallingThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreferenceSave)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PlayerPrefs::Flush();
    std::error_code ec;
    fs::remove_all(DataDirectory(), ec);
    return 0;
}
