/*
 * The tests start small shell scripts in place of the development server and check how the process
 * wrapper treats them. Start() takes the first output line as the server's address, sends later
 * output to a log file and fails with a message if that line is no loopback address. Stop() ends
 * the server, by force if it does not go by itself. The scripts and the log share one folder,
 * which exists for the length of a test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/DevServerProcess.h"

namespace vxc::app {
namespace {

namespace fs = std::filesystem;

// Stand-in servers as shell scripts in a fresh folder.
class DevServerProcessTest : public ::testing::Test {
protected:
    DevServerProcessTest() {
        // The process id keeps test programs that run at the same time apart. Ids are reused, so a
        // folder left by an earlier run is removed first.
        folder = fs::temp_directory_path() / ("vxc-devserver-test-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~DevServerProcessTest() override { fs::remove_all(folder); }

    fs::path Script(const std::string& name, const std::string& body) {
        fs::path path = folder / name;
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is run.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    std::string Log() const {
        std::ifstream file(folder / "devserver.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Signal 0 delivers nothing and only checks that the process exists. An ended child that
    // nobody has waited for still exists, so a false result after Stop() also shows that it was
    // reaped.
    static bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

    fs::path folder;
};

TEST_F(DevServerProcessTest, ReadsTheAddressLogsTheRestAndEndsWhenStopped) {
    // Like the server: address first, then a log line per argument, until stdin closes.
    auto server = Script("server",
                         "echo \"http://127.0.0.1:4567\"\n"
                         "for a in \"$@\"; do echo \"arg $a\"; done\n"
                         "cat >/dev/null\n"
                         "echo bye\n");
    DevServerProcess process;
    std::string error;
    ASSERT_TRUE(process.Start(server, {"--control"}, folder / "devserver.log", error)) << error;
    EXPECT_EQ(process.address(), "http://127.0.0.1:4567");
    // Taken before Stop(), so that the ended process can still be looked up afterwards.
    pid_t pid = process.pid();
    EXPECT_TRUE(Alive(pid));
    process.Stop();
    EXPECT_FALSE(process.Running());
    EXPECT_FALSE(Alive(pid));
    // The address line is absent because Start() consumed it, and "--port 0" comes ahead of the
    // caller's arguments. "bye" is printed only after cat sees the end of its input, so the script
    // ended by itself and was not killed.
    EXPECT_EQ(Log(), "arg --port\narg 0\narg --control\nbye\n");
}

TEST_F(DevServerProcessTest, EndsAServerThatIgnoresItsInputByPid) {
    // An ignored TERM stays ignored across exec, and sleep never reads its input, so neither a
    // closed input nor TERM ends it. With exec, sleep takes over the shell's process id, so the
    // pid checked below is that of the sleeping process.
    auto server = Script("stubborn", "trap '' TERM\necho http://127.0.0.1:1\nexec sleep 600\n");
    DevServerProcess process;
    std::string error;
    ASSERT_TRUE(process.Start(server, {}, folder / "devserver.log", error)) << error;
    pid_t pid = process.pid();
    // The short wait keeps the test quick, since this server will not leave on its own within it.
    process.Stop(std::chrono::milliseconds(100));
    EXPECT_FALSE(Alive(pid));
}

TEST_F(DevServerProcessTest, RefusesAMissingServerOrOneThatPrintsNoAddress) {
    struct Case {
        std::string name;
        std::string body;  // empty: no script at all
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing", "", "the development server was not found at " + (folder / "missing").string()},
        {"exits", "exit 3\n", "the development server exited before it printed its address"},
        {"other", "echo listening on 4567\ncat\n",
         "the development server printed no loopback address: \"listening on 4567\""},
        {"remote", "echo http://10.0.0.1:80\ncat\n",
         "the development server printed no loopback address: \"http://10.0.0.1:80\""},
    };
    for (const Case& c : cases) {
        fs::path path = c.body.empty() ? folder / c.name : Script(c.name, c.body);
        DevServerProcess process;
        std::string error;
        EXPECT_FALSE(process.Start(path, {}, folder / "devserver.log", error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // A failed Start() must leave no server behind, even where the script itself would have
        // kept running.
        EXPECT_FALSE(process.Running()) << c.name;
    }
}

TEST_F(DevServerProcessTest, TheServerIsLookedForBesideTheClient) {
    // The argument plays no part in the result here: the folder is that of the running executable,
    // which Linux gives through /proc/self/exe.
    EXPECT_EQ(DevServerProcess::BesideExecutable("ignored").filename(), "vxc-devserver");
    EXPECT_EQ(DevServerProcess::BesideExecutable("ignored").parent_path(),
              fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace vxc::app
