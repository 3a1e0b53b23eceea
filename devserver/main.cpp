// vxc-devserver: the development game server on 127.0.0.1. Prints its address as the first line
// of standard output and runs until its standard input closes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/HttpError.h"

namespace {

// Printed to standard output for --help, and to standard error after an unknown argument or a
// missing value. It is plain text apart from the parsing in main, so a changed option has to be
// changed in both places.
constexpr char USAGE[] =
    "usage: vxc-devserver [--port N] [--seed-file PATH] [--random-seed N] [--player-side SIDE]\n"
    "                     [--durations JSON] [--settings JSON] [--control] [--help]\n"
    "\n"
    "  --port N           listen on 127.0.0.1:N; 0 (the default) picks a free port\n"
    "  --seed-file PATH   designer data and settings (JSON); default: the seed beside the source\n"
    "  --random-seed N    seed of the server's draws (sides, opponent moves, rewards); default: random\n"
    "  --player-side SIDE the player's side in its matches: challenger, opponent or random\n"
    "                     (the default: a seeded draw per match)\n"
    "  --durations JSON   shorter or longer durations from the start, the members of the control\n"
    "                     route's: {\"heal_seconds\": 5, \"incubation_seconds\": 5, \"turn_timeout\": 10, ...}\n"
    "  --settings JSON    members laid over the seed's settings, such as\n"
    "                     {\"starting_eggs_hatching_chance\": 100} (a new player's first eggs always hatch)\n"
    "  --control          enable the control routes (/control/...): failures, durations, the\n"
    "                     player's side, the mailbox of sent codes, the state digest\n"
    "  --help             print this text and exit\n"
    "\n"
    "The first line printed is the address, http://127.0.0.1:PORT. The server exits when its\n"
    "standard input closes.\n";

// Accepts text only if all of it is a number within max: "80x" fails on the leftover character, an
// empty text on the missing digits, 65536 on a max of 65535. errno is cleared first because
// strtoull sets it on overflow but never resets it. out is written even on failure, so use it only
// after true.
bool ParseNumber(const char* text, unsigned long long max, unsigned long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out <= max;
}

}  // namespace

// Exit codes: 0 after --help or a normal end, 1 when the server fails with an exception, 2 for
// arguments that are refused.
int main(int argc, char** argv) {
    vxc::devserver::DevServerOptions options;
    // Stays an empty object without --durations, so ApplyDurations can be called in either case.
    nlohmann::ordered_json durations = nlohmann::ordered_json::object();
    // Requests are logged from the server's threads: one whole line at a time.
    static std::mutex logMutex;
    options.log = [](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << "[vxc-devserver] " << line << std::endl;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option: for "--port
        // 8080" at 1 and 2, the next argument read is 3. A missing value ends the program here.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "vxc-devserver: " << arg << " needs a value\n" << USAGE;
                std::exit(2);
            }
            return argv[++i];
        };
        unsigned long long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (arg == "--port") {
            if (!ParseNumber(value(), 65535, number)) {
                std::cerr << "vxc-devserver: --port needs a number from 0 to 65535\n";
                return 2;
            }
            options.port = static_cast<int>(number);
        } else if (arg == "--seed-file") {
            options.seedPath = value();
        } else if (arg == "--random-seed") {
            if (!ParseNumber(value(), ~0ull, number)) {
                std::cerr << "vxc-devserver: --random-seed needs a whole number\n";
                return 2;
            }
            options.randomSeed = number;
        } else if (arg == "--player-side") {
            options.playerSide = value();
            if (options.playerSide != "challenger" && options.playerSide != "opponent" &&
                options.playerSide != "random") {
                std::cerr << "vxc-devserver: --player-side needs challenger, opponent or random\n";
                return 2;
            }
        } else if (arg == "--durations") {
            // With exceptions turned off, a parse error yields a discarded value, which is not an
            // object. One check therefore refuses both broken JSON and valid JSON of another kind,
            // such as [1].
            durations = nlohmann::ordered_json::parse(value(), nullptr, false);
            if (!durations.is_object()) {
                std::cerr << "vxc-devserver: --durations needs a JSON object\n";
                return 2;
            }
        } else if (arg == "--settings") {
            options.settings = nlohmann::ordered_json::parse(value(), nullptr, false);
            if (!options.settings.is_object()) {
                std::cerr << "vxc-devserver: --settings needs a JSON object\n";
                return 2;
            }
        } else if (arg == "--control") {
            options.control = true;
        } else {
            std::cerr << "vxc-devserver: unknown argument " << arg << "\n" << USAGE;
            return 2;
        }
    }
    try {
        vxc::devserver::DevServer server(options);
        try {
            // Applied before Start, so the server never runs with the default durations first.
            // HttpError is itself a std::exception, and without the inner catch a refused member
            // would end with code 1 instead of 2.
            server.World().ApplyDurations(durations);
        } catch (const vxc::devserver::HttpError& e) {
            std::cerr << "vxc-devserver: --durations: " << e.what() << "\n";
            return 2;
        }
        server.Start();
        // Printed only once Start has returned, and std::endl flushes it, so a parent process
        // reading a pipe gets the address at once.
        std::cout << server.BaseUrl() << std::endl;
        // The log goes to standard error and leaves the address as the first line of standard
        // output.
        if (options.control) options.log("control routes enabled");
        char buffer[256];
        // Holds the main thread while the server works in its own threads. The input is thrown
        // away; the loop ends at end of input or on a read error, and then the server is stopped.
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "vxc-devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
