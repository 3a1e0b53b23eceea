// The client's main job as a user starts it: vxc plays a script of steps through the screens
// against the development server, printing the screen after each step.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/DevServerProcess.h"
#include "tests/app/StoredAccount.h"
#include "tests/app/VxcRun.h"

namespace vxc {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using testing::Outcome;
using testing::RunVxc;

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vxc-session-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        _data = _root / "data";
    }
    void TearDown() override {
        _server.Stop();
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    // vxc as a user starts it, with no terminal on its input.
    Outcome Play(const fs::path& script, const std::vector<std::string>& arguments = {}) const {
        std::vector<std::string> all = {"--data-dir", _data.string(), "--play", script.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunVxc(all, _root, true);
    }
    fs::path Script(const std::string& text) const {
        std::ofstream(_root / "script.txt") << text;
        return _root / "script.txt";
    }

    // The development server as vxc starts it, for a test that talks to it as well.
    void StartServer() {
        std::string error;
        ASSERT_TRUE(
            _server.Start(fs::path(VXC_APP_PATH).parent_path() / app::DevServerProcess::EXECUTABLE_NAME,
                          {"--control", "--durations", R"({"heal_seconds":5,"incubation_seconds":5})",
                           "--settings", R"({"starting_eggs_hatching_chance":100})"},
                          _root / "devserver.log", error))
            << error;
    }
    Json Call(const std::string& method, const std::string& path, const Json& body = Json::object()) {
        return testing::CallDevServer(_server.address(), _access, method, path, body);
    }

    // An onboarded account of the server, stored on the device as a signed-in player's is.
    void StoreOnboardedAccount(const std::string& email) {
        _access = testing::StoreOnboardedAccount(_server.address(), _data, email);
    }

    // vxc against the test's own server playing one of the test sessions, its output read as it
    // comes: the child's pid (or -1) and, in `output`, the read end of its standard output.
    pid_t Launch(const std::string& session, int& output) const {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return -1;
        const std::string script = (fs::path(VXC_TEST_SESSIONS) / session).string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            const int none = ::open("/dev/null", O_RDWR);
            ::dup2(none, STDIN_FILENO);
            ::dup2(none, STDERR_FILENO);
            ::execl(VXC_APP_PATH, VXC_APP_PATH, "--server", _server.address().c_str(), "--data-dir",
                    _data.c_str(), "--play", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        output = pipeEnds[0];
        return pid;
    }

    fs::path _root;
    fs::path _data;
    app::DevServerProcess _server;
    std::string _access;
};

TEST_F(SessionTest, TheShippedSessionPlaysToItsEndWithEachMilestoneOnScreen) {
    const Outcome run = Play(VXC_SESSION_SCRIPT);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Each milestone after the one before: signed up and in, onboarded, the tutorial played, the
    // purchase, the hatch, a match to its result, the leaderboard, signed out.
    std::size_t at = 0;
    for (const char* milestone :
         {"CHECK YOUR E-MAIL FOR THE CODE", "WHERE DO YOU PLAY FROM?", "CHOOSE YOUR FIRST ALIEN",
          "Scene TutorialCombatScene_Mobile", "BoonsPanel", "Logged in as: Pilot",
          "CoinsAmount | Text \"560\"", "GATEAR HATCHED", "Scene CombatScene_Mobile", "SurrenderPopup",
          "HeadingText | Text", "MY POSITION: #", "> press Canvas/Spawn/SettingsScreen/LogoutButton",
          "LOG IN WITH E-MAIL", "vxc: the session played to its end"}) {
        const std::size_t found = run.out.find(milestone, at);
        ASSERT_NE(found, std::string::npos) << milestone << "\n" << run.out.substr(at);
        at = found;
    }
    EXPECT_TRUE(fs::exists(_data / "vxc-devserver.log")) << "the server it started logged beside the data";
    // A normal session is quiet: the terminal shows the screens, the log goes to the data folder.
    EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("error:"), std::string::npos) << run.err;
    const std::string log = engine::ReadWholeFile(_data / "vxc.log").value_or("");
    EXPECT_NE(log.find("== vxc run started"), std::string::npos) << log;
    EXPECT_NE(log.find("[AuthScreen] OpenRelevantMenu"), std::string::npos) << log;
}

TEST_F(SessionTest, AStepThatTimesOutShowsTheScreenAndEndsTheRunWithAFailure) {
    const Outcome run =
        Play(Script("wait screen Canvas/Spawn/AuthScreen/LoginOptions 30\n"
                    "wait text \"no such thing\" 1\n"
                    "dump\n"));
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const auto failed = run.out.find(
        "> wait text \"no such thing\" 1: FAILED (line 2): not shown within 1 s; "
        "the screen shows:\n");
    ASSERT_NE(failed, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CREATE ACCOUNT", failed), std::string::npos) << "what the screen shows";
    EXPECT_EQ(run.out.find("> dump"), std::string::npos) << "nothing runs after the failed step";
    EXPECT_NE(run.out.find("(the run's log: " + (_data / "vxc.log").string() + ")", failed), std::string::npos)
        << run.out;
    // A new player's start logs no error: the sign-in settings are whole, and the server's 401 to
    // a player who has no account yet is what it must answer.
    const std::string log = engine::ReadWholeFile(_data / "vxc.log").value_or("");
    EXPECT_NE(log.find("== vxc run started"), std::string::npos) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_EQ(run.err, "");

    EXPECT_EQ(Play(Script("press\n")).exitCode, 1) << "a malformed script plays nothing";
    EXPECT_EQ(Play(_root / "missing.txt").exitCode, 1);
}

// Against a server named on the command line: a stored account signs in, buys, hatches, reads the
// leaderboard and signs out; the route the server fails once shows the player its error popup and
// the retry goes through.
TEST_F(SessionTest, AReturningPlayersSessionGoesOnPastAFailedRouteToItsEnd) {
    StartServer();
    StoreOnboardedAccount("ann@example.test");
    const std::string egg = Call("GET", "/matches/eggs/")["eggs_available"][0].value("uid", "");
    Call("POST", "/control/fail",
         {{"route", "PATCH /matches/eggs/" + egg + "/"}, {"status", 503}, {"times", 1}});

    const Outcome run = Play(fs::path(VXC_TEST_SESSIONS) / "returning.txt", {"--server", _server.address()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* milestone : {"Logged in as: Ann", "CoinsAmount | Text \"560\"",
                                  "ErrorPopup\n        Text | Text \"[AlienInventoryService] "
                                  "StartIncubating: Request failed with HTTP status 503\"",
                                  "GATEAR HATCHED", "MY POSITION: #", "vxc: the session played to its end"})
        EXPECT_NE(run.out.find(milestone), std::string::npos) << milestone << "\n" << run.out;
    EXPECT_FALSE(fs::exists(_data / "vxc-devserver.log")) << "no server of its own started";

    // Nothing lost: the server holds the purchase and the hatched alien.
    EXPECT_EQ(Call("GET", "/user/detail/").value("coins", 0), 560);
    EXPECT_EQ(Call("GET", "/matches/aliens/")["owned_aliens"].size(), 2u);
}

// Reads what the terminal shows until `text` appears, the program ends or `seconds` pass.
bool ReadUntil(int terminal, std::string& shown, const std::string& text, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (text.empty() || shown.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return text.empty();
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) return false;  // the program ended
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Reads the child's output to its end (at most `seconds`), then waits for the child: its exit
// status, or -1 when it did not exit by itself.
int Finish(pid_t pid, int output, std::string& shown, int seconds) {
    ReadUntil(output, shown, "\x01", seconds);  // to the end of the output
    ::close(output);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(SessionTest, ATerminalTakesStepsTypedByHandWhileTheFramesGoOn) {
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(VXC_APP_PATH, VXC_APP_PATH, "--data-dir", _data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string shown;
    ASSERT_TRUE(ReadUntil(terminal, shown, "playing by hand", 30)) << shown;
    // Only dumps are typed, which run no frame: the sign-in screen comes because the frames go on
    // while nothing is typed.
    bool signInShown = false;
    for (int i = 0; i < 30 && !signInShown; ++i) {
        const std::string typed = "dump\n";
        ASSERT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        signInShown = ReadUntil(terminal, shown, "CREATE ACCOUNT", 2);
    }
    EXPECT_TRUE(signInShown) << shown;
    const std::string more = "press Canvas/Spawn/AuthScreen/LoginOptions/Nothing 1\nquit\n";
    ASSERT_EQ(::write(terminal, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    const int status = Finish(pid, terminal, shown, 30);
    EXPECT_NE(shown.find("FAILED"), std::string::npos) << "a step that fails by hand says so:\n" << shown;
    EXPECT_EQ(status, 0) << "quit ends the run";
}

// The server stops answering the heartbeat while the player is at the main menu (its route fails
// through the control route until the test clears it): the lost-connection popup shows, goes once
// the server answers again, and the session goes on to its end.
TEST_F(SessionTest, AServerThatStopsAnsweringShowsTheConnectivityPopupUntilItAnswersAgain) {
    StartServer();
    StoreOnboardedAccount("bea@example.test");
    int output = -1;
    const pid_t pid = Launch("connectivity.txt", output);
    ASSERT_GE(pid, 0);
    std::string shown;
    EXPECT_TRUE(ReadUntil(output, shown, "Logged in as: Ann", 30)) << shown;
    Call("POST", "/control/fail", {{"route", "GET /maintenance/variables/"}, {"status", 503}});
    EXPECT_TRUE(ReadUntil(output, shown, "> wait text \"Connection lost. Retrying...\"", 40)) << shown;
    Call("DELETE", "/control/fail");
    EXPECT_EQ(Finish(pid, output, shown, 90), 0) << shown;
    const auto gone = shown.find("> wait gone Canvas/Spawn/ErrorPopup");
    ASSERT_NE(gone, std::string::npos) << shown;
    EXPECT_EQ(shown.find("Connection lost", gone), std::string::npos) << "the popup went:\n"
                                                                      << shown.substr(gone);
    EXPECT_NE(shown.find("MY POSITION: #", gone), std::string::npos) << shown.substr(gone);
}

// Mid-match the server stops answering altogether (its process is stopped, then let go on): the
// lost-connection popup shows, goes once the server answers again, and the match goes on to its
// result.
TEST_F(SessionTest, AServerUnreachableMidMatchShowsTheConnectivityPopupAndTheMatchGoesOnToItsResult) {
    StartServer();
    StoreOnboardedAccount("cid@example.test");
    // The match at the pace vxc sets for the server it starts.
    Call("POST", "/control/durations", {{"opponent_think_ms", 200}, {"attack_dwell_ms", 1500}});
    int output = -1;
    const pid_t pid = Launch("midmatch.txt", output);
    ASSERT_GE(pid, 0);
    std::string shown;
    const std::string attacked = "> press Canvas/CombatScreen/CombatPanel/ActionsPanel/AttackOne\n";
    EXPECT_TRUE(ReadUntil(output, shown, attacked, 60)) << shown;
    ASSERT_EQ(::kill(_server.pid(), SIGSTOP), 0);
    const bool lost = ReadUntil(output, shown, "> wait text \"Connection lost. Retrying...\"", 70);
    ASSERT_EQ(::kill(_server.pid(), SIGCONT), 0);
    EXPECT_TRUE(lost) << shown;
    EXPECT_EQ(Finish(pid, output, shown, 150), 0) << shown;

    const auto combat = shown.find("Scene CombatScene_Mobile");
    const auto stopped = shown.find(attacked);
    ASSERT_NE(combat, std::string::npos) << shown;
    ASSERT_NE(stopped, std::string::npos) << shown;
    EXPECT_LT(combat, stopped) << "the server stopped once the combat scene showed and a turn was played";
    const auto gone = shown.find("> wait gone Canvas/Spawn/ErrorPopup", stopped);
    ASSERT_NE(gone, std::string::npos) << shown;
    const auto result = shown.find("> wait text \"HeadingText | Text\"", gone);
    ASSERT_NE(result, std::string::npos) << "the match went on to its result:\n" << shown.substr(gone);
    EXPECT_EQ(shown.substr(gone, result - gone).find("Connection lost"), std::string::npos)
        << "the popup went:\n"
        << shown.substr(gone);
    const std::string resultShown = shown.substr(result);
    EXPECT_TRUE(resultShown.find("HeadingText | Text \"VICTORY\"") != std::string::npos ||
                resultShown.find("HeadingText | Text \"DEFEAT\"") != std::string::npos)
        << resultShown;
    EXPECT_NE(shown.find("vxc: the session played to its end", result), std::string::npos)
        << shown.substr(result);
}

// Runs vxc against the test's server on `session` until `shown` appears in what it printed, then
// kills it by its pid as a phone kills an app: what it printed until then.
std::string PlayUntilKilled(pid_t pid, int output, const std::string& shown, int seconds, bool& reached) {
    std::string printed;
    reached = ReadUntil(output, printed, shown, seconds);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(output);
    return printed;
}

// Two evenings of one player on one device against one server: the first signs up and quits; the
// next day the player, signed in automatically by the stored account, plays a match to its result
// through the match documents (the document database's session was kept); a run killed mid-match
// and started again is back in the match and plays it to its result.
TEST_F(SessionTest, AReturningPlayerPlaysAMatchAndARunKilledMidMatchIsBackInItWhenStartedAgain) {
    StartServer();
    // The match at the pace vxc sets for the server it starts.
    Call("POST", "/control/durations", {{"opponent_think_ms", 200}, {"attack_dwell_ms", 1500}});
    const fs::path sessions = VXC_TEST_SESSIONS;
    const std::vector<std::string> server = {"--server", _server.address()};
    auto noDatabaseFailures = [](const Outcome& run) {
        for (const char* failure : {"not signed in", "Your match could not be loaded"}) {
            EXPECT_EQ(run.out.find(failure), std::string::npos) << failure << "\n" << run.out;
            EXPECT_EQ(run.err.find(failure), std::string::npos) << failure << "\n" << run.err;
        }
    };

    const Outcome first = Play(sessions / "day1-signup.txt", server);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;

    const Outcome second = Play(sessions / "day2-match.txt", server);
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_EQ(second.out.find("CREATE ACCOUNT"), std::string::npos) << "signed in automatically";
    const auto result = second.out.find("HeadingText | Text \"");
    ASSERT_NE(result, std::string::npos) << second.out;
    const std::string heading = second.out.substr(result, second.out.find('\n', result) - result);
    EXPECT_TRUE(heading == "HeadingText | Text \"VICTORY\"" || heading == "HeadingText | Text \"DEFEAT\"")
        << heading;
    noDatabaseFailures(second);

    int output = -1;
    const pid_t pid = Launch("day2-killed.txt", output);
    ASSERT_GE(pid, 0);
    bool reached = false;
    const std::string killed = PlayUntilKilled(
        pid, output, "> press Canvas/CombatScreen/CombatPanel/ActionsPanel/AttackOne\n", 150, reached);
    ASSERT_TRUE(reached) << killed;
    ASSERT_FALSE(Call("GET", "/control/state")["matches"].empty());

    const Outcome again = Play(sessions / "day2-reentry.txt", server);
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    const auto combat = again.out.find("Scene CombatScene_Mobile");
    ASSERT_NE(combat, std::string::npos) << again.out;
    EXPECT_NE(again.out.find("HeadingText | Text", combat), std::string::npos) << "the match went on to its result";
    noDatabaseFailures(again);
}

// A run killed in the tutorial match after the first alien was chosen: started again, it goes on
// to the tutorial and never asks again for the region, the referral code or the first alien.
TEST_F(SessionTest, ARunKilledInTheTutorialAfterTheFirstAlienGoesOnToTheTutorial) {
    StartServer();
    const std::vector<std::string> server = {"--server", _server.address()};
    int output = -1;
    const pid_t pid = Launch("tutorial-killed.txt", output);
    ASSERT_GE(pid, 0);
    bool reached = false;
    const std::string killed = PlayUntilKilled(pid, output, "> wait text \"Scene TutorialCombatScene_Mobile\"", 150, reached);
    ASSERT_TRUE(reached) << killed;

    const Outcome again = Play(fs::path(VXC_TEST_SESSIONS) / "tutorial-again.txt", server);
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    for (const char* asked : {"WHERE DO YOU PLAY FROM?", "CHOOSE YOUR FIRST ALIEN", "The first alien was already chosen."})
        EXPECT_EQ(again.out.find(asked), std::string::npos) << asked << "\n" << again.out;
}

}  // namespace
}  // namespace vxc
