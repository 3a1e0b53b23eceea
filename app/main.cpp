// The vxc client, headless: boots the engine on the real clock against a game server, loads the
// boot scene (whose managers move on to the menu) and then plays a script of steps, takes steps
// typed at the terminal, or runs a number of frames and prints what the screen shows.
//
//   vxc [--server URL] [--play FILE | --monkey SEED [--steps N]] [--frames N] [--data-dir DIR] | --help
//     --server URL    the game server to use (its document database included); without it the
//                     development server beside this executable is started on a free loopback
//                     port for the run, with its control routes, short heal and incubation and
//                     a first egg that hatches
//     --play FILE     plays the script's steps (see player/ScriptParser.h), printing the screen
//                     after each; exit code 1 at the first step that fails or times out
//     --monkey SEED   the random player (player/Monkey.h): SEED picks its steps, printed as a
//                     script; exit code 1 on a crash, a hang, a fault or a screen it cannot
//                     leave; without --data-dir it starts from a fresh data folder of its own;
//                     with --play, the script's steps come first and the random ones go on
//     --steps N       the random player's steps (default 200)
//     --frames N      frames to run (default 120), then the UI text dump on stdout; without
//                     --play and --frames, a terminal on standard input takes steps by hand
//     --data-dir DIR  where the preference store and the credential store live
//                     (default: the platform's data directory); a folder that cannot be created
//                     or written stops the run with one line on stderr and exit code 1
//     --help          this usage on stdout, exit code 0
//
// The terminal shows the screens and the player's steps; the run's log (the engine's info,
// warning and error lines) goes to "vxc.log" in the data folder, beside the development
// server's "vxc-devserver.log", and a step that fails names it.

#include <unistd.h>

#include <charconv>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "app/ClientScenes.h"
#include "app/DataFolder.h"
#include "app/DevServerMailbox.h"
#include "app/DevServerProcess.h"
#include "client/api/APIManager.h"
#include "combat/TutorialAction.h"
#include "core/assets/VXCSettings.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/persistence/SecureStorage.h"
#include "core/screens/BaseScreen.h"
#include "core/screens/Popup.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneManager.h"
#include "engine/ui/UI.h"
#include "platform/credentials/FileCredentialStore.h"
#include "platform/docdb/LoopbackDocumentDatabase.h"
#include "player/ConsoleInput.h"
#include "player/Monkey.h"
#include "player/ScriptParser.h"
#include "player/StepRunner.h"

namespace {

constexpr int DEFAULT_FRAMES = 120;
constexpr const char* USAGE =
    "usage: vxc [--server URL] [--play FILE | --monkey SEED [--steps N]] [--frames N] [--data-dir DIR] | --help\n"
    "  --server URL    the game server to use; default: vxc-devserver beside vxc, started for the run\n"
    "  --play FILE     play the script's steps, printing the screen after each (exit 1 when one fails)\n"
    "  --monkey SEED   random steps picked by SEED, printed as a script that --play replays; exit 1 on a\n"
    "                  crash, a hang, a fault or a screen the player cannot leave (fresh data folder);\n"
    "                  with --play, the script plays first\n"
    "  --steps N       the random player's steps (default 200)\n"
    "  --frames N      run N frames (default 120) and print the screen; without --play or --frames a\n"
    "                  terminal takes steps by hand (\"help\" lists them, \"quit\" or Ctrl-D ends)\n"
    "  --data-dir DIR  where the stored settings and credentials live\n";
constexpr const char* STEPS_HELP =
    "steps: press PATH | type PATH \"TEXT\" | choose PATH INDEX | drag PATH DX DY [MOVES] |\n"
    "       scroll PATH DX DY | wait screen PATH [SECONDS] | wait text \"TEXT\" [SECONDS] |\n"
    "       wait gone PATH [SECONDS] | wait SECONDS | tap | dump | quit; \"try STEP\" may time out\n"
    "       PATH: the object names from the dump joined by '/', from Canvas or only the end of\n"
    "       the path when that names one object on screen (press NewAccountButton, type\n"
    "       NewAccount/Email \"...\"); a PATH that names several fails and lists them\n"
    "       type replaces the field's text\n"
    "       {email}, {username}, {password}, {code}: this run's account and the code mailed to it\n";
constexpr const char* DEVSERVER_LOG = "vxc-devserver.log";
constexpr const char* RUN_LOG = "vxc.log";
// Long waits of the development server cut short so that a session sees them end, and a new
// player's first egg sure to hatch.
constexpr const char* DEVSERVER_DURATIONS =
    R"({"heal_seconds":5,"incubation_seconds":5,"opponent_think_ms":200,"attack_dwell_ms":1500})";
constexpr const char* DEVSERVER_SETTINGS = R"({"starting_eggs_hatching_chance":100})";

struct Options {
    int frames = DEFAULT_FRAMES;
    bool framesGiven = false;
    std::filesystem::path dataDir;
    std::string server;
    std::filesystem::path play;
    std::optional<std::uint32_t> monkeySeed;
    int monkeySteps = 200;
    bool help = false;
};

template <class T>
bool ParseNumber(std::string_view value, T& number) {
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc() && end == value.data() + value.size();
}

// False on a bad command line.
bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string_view value = argv[++i];
        if (argument == "--frames") {
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.frames);
            if (error != std::errc() || end != value.data() + value.size() || options.frames < 0)
                return false;
            options.framesGiven = true;
        } else if (argument == "--data-dir" && !value.empty()) {
            options.dataDir = value;
        } else if (argument == "--server" &&
                   (value.starts_with("http://") || value.starts_with("https://"))) {
            options.server = value;
            while (options.server.ends_with('/')) options.server.pop_back();
        } else if (argument == "--play" && !value.empty()) {
            options.play = value;
        } else if (argument == "--monkey" && ParseNumber(value, options.monkeySeed.emplace())) {
        } else if (argument == "--steps" && ParseNumber(value, options.monkeySteps) && options.monkeySteps > 0) {
        } else {
            return false;
        }
    }
    return true;
}

// The engine's log lines go to a file in the data folder while it lives, not to the terminal,
// which shows the screens. Lines may come from any thread.
class RunLog {
public:
    explicit RunLog(const std::filesystem::path& file) {
        auto out = std::make_shared<Output>();
        out->file.open(file, std::ios::app);
        if (!out->file) return;
        const std::time_t now = std::time(nullptr);
        char started[32] = "";
        std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
        out->file << "== vxc run started " << started << " UTC\n" << std::flush;
        // The sink holds the file: a line logged on another thread while the sink is removed
        // still has somewhere to go.
        _sink = vxc::engine::Debug::AddSink([out](const vxc::engine::LogEntry& entry) { out->Write(entry); });
        vxc::engine::Debug::SetConsoleEnabled(false);
    }
    ~RunLog() {
        if (_sink == 0) return;
        vxc::engine::Debug::SetConsoleEnabled(true);
        vxc::engine::Debug::RemoveSink(_sink);
    }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    bool IsOpen() const { return _sink != 0; }

private:
    struct Output {
        std::mutex mutex;
        std::ofstream file;

        void Write(const vxc::engine::LogEntry& entry) {
            const char* prefix = entry.level == vxc::engine::LogLevel::Error     ? "error: "
                                 : entry.level == vxc::engine::LogLevel::Warning ? "warning: "
                                                                                 : "";
            std::lock_guard lock(mutex);
            file << prefix << entry.message << "\n" << std::flush;
        }
    };

    int _sink = 0;
};

// This run's own account, so that a session never meets a player of an earlier run.
std::string FreshSuffix() {
    std::random_device device;
    std::ostringstream out;
    out << std::hex << (device() & 0xffffff) << (device() & 0xffff);
    return out.str();
}

void SetAccountVariables(vxc::player::StepRunner& runner, const std::string& suffix) {
    runner.SetVariable("email", "pilot-" + suffix + "@example.test");
    runner.SetVariable("username", "Pilot" + suffix.substr(0, 10));
    runner.SetVariable("password", "pw-" + suffix + "-" + FreshSuffix());
}

// Plays a script; true when every step passed.
bool Play(const std::filesystem::path& file, vxc::player::StepRunner& runner) {
    const std::optional<std::string> text = vxc::engine::ReadWholeFile(file);
    if (!text) {
        std::cerr << "vxc: cannot read the script " << file.string() << "\n";
        return false;
    }
    std::string error;
    auto steps = vxc::player::ScriptParser::Parse(*text, error);
    if (!error.empty()) {
        std::cerr << "vxc: " << file.string() << ": " << error << "\n";
        return false;
    }
    if (!runner.Run(steps)) {
        std::cout << "vxc: the session stopped at a step that did not pass\n" << std::flush;
        return false;
    }
    std::cout << "vxc: the session played to its end\n" << std::flush;
    return true;
}

// Steps typed at the terminal, read on a thread of their own so that the frames go on meanwhile.
void PlayByHand(vxc::engine::Engine& engine, vxc::player::StepRunner& runner) {
    std::deque<std::string> typed;
    bool ended = false;
    vxc::player::ConsoleInput console(
        std::cin, [&](const std::string& line) { typed.push_back(line); }, [&] { ended = true; });
    std::cout << "vxc: playing by hand; \"help\" lists the steps\n" << std::flush;
    auto& queue = vxc::engine::MainThreadQueue::Instance();
    while (!engine.HasQuit()) {
        if (!typed.empty()) {
            std::string line = std::move(typed.front());
            typed.pop_front();
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            if (line == "quit" || line == "exit") break;
            if (line == "help") {
                std::cout << STEPS_HELP << std::flush;
                continue;
            }
            vxc::player::Step step;
            std::string error;
            if (!vxc::player::ScriptParser::ParseLine(line, step, error))
                std::cout << "vxc: " << error << "\n" << std::flush;
            else
                runner.RunStep(step);
            continue;
        }
        if (ended) break;
        if (queue.Pending() == 0) queue.WaitForWork(std::chrono::milliseconds(16));
        engine.RunFrame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::cerr << USAGE;
        return 2;
    }
    if (options.help) {
        std::cout << USAGE;
        return 0;
    }
    // The random player starts as a new install, so that its steps replay from the same start.
    bool freshDataDir = false;
    if (options.monkeySeed && options.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vxc-monkey-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "vxc: cannot make a data folder in " << std::filesystem::temp_directory_path().string() << "\n";
            return 1;
        }
        options.dataDir = pattern;
        freshDataDir = true;
    }
    if (!options.dataDir.empty()) vxc::engine::Application::SetPersistentDataPath(options.dataDir);
    const std::filesystem::path dataDir = vxc::engine::Application::PersistentDataPath();
    // Nothing the run stores would be kept in a folder that cannot be written.
    if (auto problem = vxc::app::DataFolder::Prepare(dataDir)) {
        std::cerr << "vxc: data folder " << dataDir.string() << " cannot be used: " << *problem << "\n";
        return 1;
    }

    const RunLog runLog(dataDir / RUN_LOG);

    // The game server: the one named, or the development one for this run.
    vxc::app::DevServerProcess devServer;
    std::string server = options.server;
    if (server.empty()) {
        std::string error;
        if (!devServer.Start(
                vxc::app::DevServerProcess::BesideExecutable(argv[0]),
                {"--control", "--durations", DEVSERVER_DURATIONS, "--settings", DEVSERVER_SETTINGS},
                dataDir / DEVSERVER_LOG, error)) {
            std::cerr << "vxc: " << error << "\n";
            return 1;
        }
        server = devServer.address();
    }
    // In memory only: the settings asset keeps its own address.
    vxc::VXCSettings::SetAPIEndpointOverride(vxc::VXCSettings::Environment::Test, server);
    auto documents = std::make_shared<vxc::platform::docdb::LoopbackDocumentDatabase>(
        vxc::platform::docdb::LoopbackDocumentDatabaseOptions{server});
    vxc::FirebaseAndroidSolution::SetDefaultDatabase(documents);

    int status = 0;
    {
        vxc::engine::Engine engine;
        vxc::SecureStorage::Set(std::make_unique<vxc::platform::credentials::FileCredentialStore>(
            dataDir / vxc::platform::credentials::FileCredentialStore::FILE_NAME));
        // The database's session outlives the run, as the cloud client's does.
        documents->KeepSessionIn(&vxc::SecureStorage::Store());
        vxc::app::ClientScenes::Register(true);
        if (!vxc::engine::SceneManager::LoadSceneAsync(vxc::app::ClientScenes::BOOT_SCENE)) return 1;

        vxc::player::StepRunner runner(std::cout);
        if (runLog.IsOpen()) runner.SetLogFile((dataDir / RUN_LOG).string());
        SetAccountVariables(runner, FreshSuffix());
        const vxc::app::DevServerMailbox mailbox(server);
        runner.SetResolver([&runner, &mailbox](const std::string& name) -> std::optional<std::string> {
            if (name != "code") return std::nullopt;
            return mailbox.Code(runner.Value("email").value_or(""));
        });

        if (options.monkeySeed) {
            // The monkey prints its own lines; the runner's screen after each step would drown them.
            std::ostream discard(nullptr);
            vxc::player::StepRunner quiet(discard);
            SetAccountVariables(quiet, FreshSuffix());
            quiet.SetResolver([&quiet, &mailbox](const std::string& name) -> std::optional<std::string> {
                if (name != "code") return std::nullopt;
                return mailbox.Code(quiet.Value("email").value_or(""));
            });
            // A script given too plays first, so that the random steps start deeper in the game.
            if (!options.play.empty()) {
                const std::optional<std::string> text = vxc::engine::ReadWholeFile(options.play);
                std::string error;
                const auto steps = vxc::player::ScriptParser::Parse(text.value_or(""), error);
                if (!text || !error.empty()) {
                    std::cerr << "vxc: " << options.play.string() << ": " << (text ? error : "cannot be read") << "\n";
                    status = 1;
                } else {
                    std::cout << "# played first, from " << options.play.string() << ":\n" << *text
                              << (text->ends_with('\n') ? "" : "\n") << std::flush;
                    if (!quiet.Run(steps)) {
                        std::cout << "# FAILED: a step of " << options.play.string()
                                  << " did not pass; the screen shows:\n"
                                  << vxc::player::CommentLines(vxc::engine::UI::Dump()) << std::flush;
                        status = 1;
                    }
                }
            }
            vxc::player::MonkeyOptions monkey;
            monkey.seed = *options.monkeySeed;
            monkey.steps = options.monkeySteps;
            monkey.longestWaitSeconds = vxc::VXCSettings::Load().RequestTimeoutSeconds();
            // Popups, full screens and tutorial overlays hide what lies beneath them from the player.
            monkey.covers = [](const vxc::engine::GameObject& object) {
                return object.GetComponent<vxc::Popup>() || object.GetComponent<vxc::BaseScreen>() ||
                       object.GetComponent<vxc::TutorialAction>();
            };
            if (status == 0)
                status = vxc::player::Monkey(quiet, std::cout, monkey, [&quiet, &mailbox](const std::string& name) {
                             return name == "code" &&
                                    mailbox.Code(quiet.Value("email").value_or(""), std::chrono::milliseconds(0))
                                        .has_value();
                         }).Run();
            if (status != 0) std::cout << "# the run's data folder: " << options.dataDir.string() << "\n" << std::flush;
        } else if (!options.play.empty()) {
            status = Play(options.play, runner) ? 0 : 1;
        } else if (!options.framesGiven && ::isatty(STDIN_FILENO)) {
            PlayByHand(engine, runner);
        } else {
            engine.RunFrames(options.frames);
            std::cout << vxc::engine::UI::Dump() << std::flush;
        }
        engine.Quit();
        documents->KeepSessionIn(nullptr);
        vxc::SecureStorage::Set(nullptr);
    }
    // The client's own connections close first: the server waits out the keep-alive time of
    // each one still open before it ends.
    vxc::APIManager::Close();
    vxc::FirebaseAndroidSolution::SetDefaultDatabase(nullptr);
    documents.reset();
    devServer.Stop();
    if (freshDataDir && status == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(options.dataDir, ignored);
    }
    return status;
}
