/*
 * Runs the vxc program with --monkey and judges it by its exit code and printed text: the output
 * of a seeded run must itself be a script that --play takes to its end, and unusable numbers must
 * be refused. Each test works under its own temporary root, with separate folders for the monkey
 * run and the replay.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/VxcRun.h"

namespace vxc {
namespace {

namespace fs = std::filesystem;

using testing::RunVxc;

class MonkeyAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vxc-monkey-test-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so the pattern is a mutable string
        // and is copied to _root only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        fs::create_directories(_root / "monkey");
        fs::create_directories(_root / "replay");
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up cannot fail a test.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    fs::path _root;
};

TEST_F(MonkeyAppTest, ARunsOutputIsAScriptThatPlaysAgainFromANewInstall) {
    const auto run = RunVxc({"--monkey", "3", "--steps", "12"}, _root / "monkey", true);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // rfind from position 0 can match only at the very start, so the header has to be the first
    // thing printed.
    EXPECT_EQ(run.out.rfind("# vxc --monkey 3 --steps 12: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("# the monkey made 12 steps (seed 3) and reached "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("#   Canvas/Spawn/AuthScreen/LoginOptions\n"), std::string::npos) << run.out;

    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the replay reads it.
    std::ofstream(_root / "steps.txt") << run.out;
    // Nothing in the test has created the data folder named here, which makes the replay a new
    // install.
    const auto replay = RunVxc({"--data-dir", (_root / "data").string(), "--play", (_root / "steps.txt").string()},
                               _root / "replay", true);
    EXPECT_EQ(replay.exitCode, 0) << replay.out;
    EXPECT_NE(replay.out.find("vxc: the session played to its end"), std::string::npos) << replay.out;
}

TEST_F(MonkeyAppTest, ASeedOrAStepCountThatIsNoNumberIsRefused) {
    for (const auto& arguments : {std::vector<std::string>{"--monkey", "seven"},
                                  std::vector<std::string>{"--monkey", "7", "--steps", "0"},
                                  std::vector<std::string>{"--monkey", "-1"}}) {
        const auto run = RunVxc(arguments, _root / "monkey", true);
        EXPECT_EQ(run.exitCode, 2) << arguments[1];
        EXPECT_NE(run.err.find("--monkey SEED"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace vxc
