/*
 * The tests run the real executable against data folders in a temporary directory and check its
 * exit code, its output and what it leaves on disk. Start() asks for zero frames, so a run covers
 * startup and shutdown only. The last test calls the atomic file writer directly, to check the
 * error text it gives when the folder cannot be made.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "tests/app/VxcRun.h"

namespace vxc {
namespace {

namespace fs = std::filesystem;

using testing::Outcome;
using testing::RunVxc;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the six X characters in place, so it needs a writable string, which
        // then holds the real path.
        std::string pattern = (fs::temp_directory_path() / "vxc-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Deleting entries needs write permission on the folder that holds them. The error_code
        // forms keep a failed cleanup from throwing.
        fs::permissions(_root, fs::perms::owner_all, ec);
        fs::remove_all(_root, ec);
    }

    // The executable as a user starts it, for no frame at all.
    Outcome Start(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all = {"--frames", "0"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunVxc(all, _root, false);
    }

    fs::path _root;
};

TEST_F(DataFolderTest, AFolderThatCannotKeepTheDataStopsTheRunWithOneLine) {
    std::ofstream(_root / "a-file") << "x";
    struct Row {
        std::string name;
        fs::path folder;
    };
    // The second path can never be created, since its parent is a regular file.
    std::vector<Row> rows = {
        {"a file", _root / "a-file"},
        {"a folder under a file", _root / "a-file" / "data"},
    };
    // The superuser writes anywhere, so only others meet a read-only folder.
    if (::geteuid() != 0) {
        fs::create_directory(_root / "read-only");
        // With read and execute but no write permission the folder can be opened and listed, yet
        // nothing can be created in it.
        fs::permissions(_root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        rows.push_back({"a read-only folder", _root / "read-only"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome run = Start({"--data-dir", row.folder.string()});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        // The first newline must also be the last character: "ab\n" has size 3 and its newline at
        // 2. The ASSERT above keeps size() - 1 from wrapping around on empty output.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_NE(run.err.find(row.folder.string()), std::string::npos) << run.err;
    }
}

TEST_F(DataFolderTest, TheFolderIsCreatedForTheUserOnlyAndARestartRemovesStaleTemporaryFiles) {
    // Neither "new" nor "vxc" exists yet, so the run has to create both levels.
    const fs::path folder = _root / "new" / "vxc";
    Outcome run = Start({"--data-dir", folder.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(fs::is_directory(folder));
    // The mask keeps all permission bits, so any right for group or others makes the comparison
    // fail.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // What a crash mid-write leaves, next to what is not ours to remove.
    std::ofstream(folder / "credentials.json.tmp.Ab12Cd") << R"({"Password":"secret"})";
    std::ofstream(folder / "prefs.json.tmp.x9Y8z7") << "{}";
    // This name contains ".tmp." as well but must survive, so that part of a name alone is not
    // enough for removal.
    std::ofstream(folder / "notes.tmp.txt") << "keep";
    std::ofstream(folder / "prefs.json") << "{}";
    run = Start({"--data-dir", folder.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    // The run's log and the development server's stay beside the data they describe.
    EXPECT_EQ(left, (std::vector<std::string>{"notes.tmp.txt", "prefs.json", "vxc-devserver.log", "vxc.log"}));
}

TEST_F(DataFolderTest, HelpGoesToStandardOutput) {
    const Outcome run = Start({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // rfind() with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(run.out.rfind("usage: vxc", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(DataFolderTest, AWriteWhoseFolderCannotBeCreatedSaysSo) {
    std::ofstream(_root / "a-file") << "x";
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(_root / "a-file" / "data" / "prefs.json", "{}", &error));
    // Only the beginning is compared, so the message may go on with the rest of the path, such as
    // "/data", and with a reason.
    EXPECT_EQ(error.rfind("cannot create folder " + (_root / "a-file").string(), 0), 0u) << error;
}

}  // namespace
}  // namespace vxc
