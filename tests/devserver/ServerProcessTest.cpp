// The executable as a developer runs it: its address first, its flags, its end with its input.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::devserver::testing {
namespace {

TEST(ServerProcessTest, PrintsItsLoopbackAddressFirstServesAndExitsWhenItsInputCloses) {
    ServerProcess process;
    std::smatch m;
    const std::string line = process.FirstLine();
    // The whole line must match, so nothing may stand before or after the address. The match
    // results point into `line`, which is why it is a named string that outlives them.
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(http://127\.0\.0\.1:(\d+))"))) << line;
    // Port 0 only asks the system to choose one, so the printed address must carry the port really
    // in use.
    EXPECT_NE(m[1], "0");
    Caller caller(line);
    Answer maintenance = caller.Call("GET", "/maintenance/");
    EXPECT_EQ(maintenance.status, 200);
    EXPECT_TRUE(maintenance.body.contains("min_version"));
    EXPECT_EQ(process.Close(), 0);
    // Caller reports status 0 when no HTTP answer comes back.
    EXPECT_EQ(Caller(line).Call("GET", "/maintenance/").status, 0) << "nothing listens once it has exited";
}

TEST(ServerProcessTest, HelpNamesEveryFlag) {
    // popen captures standard output only, so the help must be written there.
    FILE* pipe = ::popen((std::string(VXC_DEVSERVER_EXE) + " --help").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    // Read to the end first, then closed: pclose waits for the program and returns its exit
    // status. The pieces were joined before the search because a flag could be split between two
    // of them.
    EXPECT_EQ(::pclose(pipe), 0);
    for (const char* flag :
         {"--port", "--seed-file", "--random-seed", "--player-side", "--durations", "--settings", "--control",
          "--help"}) {
        EXPECT_NE(text.find(flag), std::string::npos) << flag;
    }
}

TEST(ServerProcessTest, ControlRoutesExistOnlyWithTheFlag) {
    // The empty list is passed explicitly, so the program starts without --control. The requests
    // below must then get 404, like a route that does not exist.
    ServerProcess plain(std::vector<std::string>{});
    Caller caller(plain.FirstLine());
    EXPECT_EQ(caller.Call("GET", "/control/mailbox?email=a@b.co").status, 404);
    EXPECT_EQ(caller.Call("POST", "/control/durations", {{"turn_timeout", 1}}).status, 404);
}

TEST(ServerProcessTest, ThePlayerSideFlagPutsThePlayerOnThatSideOfEveryMatch) {
    ServerProcess process({"--control", "--player-side", "opponent"});
    Caller caller(process.FirstLine());
    Account ann = SignUp(caller, "ann@example.com", "ann");
    const std::string match = caller.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
    // The document is read through a session, which is obtained here with the account's database
    // token.
    const std::string session =
        caller.Call("POST", "/docdb/signin", {{"token", ann.databaseToken}}).body.value("session", "");
    Json document = caller.Send("GET", "/docdb/documents/matches/" + match, "", session).body["data"];
    EXPECT_EQ(document["player_opponent"], ann.uid);
    EXPECT_EQ(document["name_opponent"], "ann");
}

TEST(ServerProcessTest, TheDurationsFlagSetsTheDurationsFromTheStart) {
    ServerProcess process({"--control", "--durations", R"({"heal_seconds":5,"incubation_seconds":4})"});
    // An empty object changes no duration; the reply lists the ones in force, which makes this a
    // way to read them.
    Json durations = Caller(process.FirstLine()).Call("POST", "/control/durations", Json::object()).body;
    EXPECT_EQ(durations["heal_seconds"], 5);
    EXPECT_EQ(durations["incubation_seconds"], 4);
    EXPECT_EQ(durations["turn_timeout"], 30) << "the rest as seeded";
}

TEST(ServerProcessTest, TheSettingsFlagLaysItsMembersOverTheSeeds) {
    // Both settings concern what a new account receives, so they are checked on an account signed
    // up after the start.
    ServerProcess process({"--control", "--settings", R"({"starting_eggs_hatching_chance":100,"starting_coins":7})"});
    Caller caller(process.FirstLine());
    SignUp(caller, "ann@example.com", "ann");
    const Json eggs = caller.Call("GET", "/matches/eggs/").body;
    ASSERT_FALSE(eggs["eggs_available"].empty());
    EXPECT_EQ(eggs["eggs_available"][0]["hatching_chance"], 100);
    EXPECT_EQ(caller.Call("GET", "/user/detail/").body["coins"], 7);
}

TEST(ServerProcessTest, RefusesABadFlagAndABadSeed) {
    // Input comes from /dev/null because the server exits when its input closes. A bad flag that
    // was wrongly accepted would therefore end with 0 and fail the check rather than hang. Port
    // 70000 is above the highest port, 65535.
    EXPECT_NE(::system((std::string(VXC_DEVSERVER_EXE) + " --port 70000 </dev/null >/dev/null 2>&1").c_str()),
              0);
    EXPECT_NE(::system((std::string(VXC_DEVSERVER_EXE) + " --bogus </dev/null >/dev/null 2>&1").c_str()), 0);
    EXPECT_NE(
        ::system((std::string(VXC_DEVSERVER_EXE) + " --player-side left </dev/null >/dev/null 2>&1").c_str()),
        0);
    EXPECT_NE(
        ::system((std::string(VXC_DEVSERVER_EXE) + " --seed-file /nonexistent </dev/null >/dev/null 2>&1")
                     .c_str()),
        0);
    // Valid JSON, but an array where an object is needed. The single quotes keep the shell from
    // changing the text.
    EXPECT_NE(::system((std::string(VXC_DEVSERVER_EXE) + " --settings '[1]' </dev/null >/dev/null 2>&1").c_str()),
              0);
    // In turn: a negative duration, an unknown name, an array instead of an object, and text that
    // is not JSON.
    for (const char* durations : {"'{\"heal_seconds\":-1}'", "'{\"nap_seconds\":1}'", "'[1]'", "x"}) {
        EXPECT_NE(::system((std::string(VXC_DEVSERVER_EXE) + " --durations " + durations +
                            " </dev/null >/dev/null 2>&1")
                               .c_str()),
                  0)
            << durations;
    }
}

}  // namespace
}  // namespace vxc::devserver::testing
