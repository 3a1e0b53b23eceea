/*
 * Runs the preference store against a real temporary folder. Values go in through the setters,
 * Save puts them in a JSON file, and Reload drops what is in memory so that the next read comes
 * from that file, as after a restart. Other tests feed it broken files, move its folder, make
 * writes fail, or read the file directly to see when background writes land. The store is static
 * and shared by the whole process, so the fixture gives each of its tests a new folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"

namespace vxc::engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::Reset();
        std::string pattern = (fs::temp_directory_path() / "vxc-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        Application::SetPersistentDataPath(_dir);
    }
    void TearDown() override {
        Device::Reset();
        fs::remove_all(_dir);
    }

    void WriteFile(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Reload runs.
        std::ofstream(_dir / PlayerPrefs::FILE_NAME) << text;
        PlayerPrefs::Reload();
    }

    fs::path _dir;
};

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartWithTheirTypes) {
    PlayerPrefs::SetString("UserSettings", R"({"IsMusicOn":true})");
    PlayerPrefs::SetInt("Count", -42);
    PlayerPrefs::SetFloat("Volume", 0.1f);
    // A whole float must come back as a float: read back as the integer 5, it would make GetFloat
    // return its default, because getters do not convert between types.
    PlayerPrefs::SetFloat("Whole", 5.0f);
    PlayerPrefs::SetString("Empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("UserSettings"), R"({"IsMusicOn":true})");
    EXPECT_EQ(PlayerPrefs::GetInt("Count"), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Whole"), 5.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    EXPECT_EQ(PlayerPrefs::GetString("Empty", "default"), "");

    struct stat info {};
    ASSERT_EQ(::stat(PlayerPrefs::FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostOnRestart) {
    PlayerPrefs::SetString("Email", "a@b.c");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("Email", "changed");
    PlayerPrefs::DeleteKey("Email");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("Email"), "a@b.c");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersistOnSave) {
    PlayerPrefs::SetString("A", "1");
    PlayerPrefs::SetString("B", "2");
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("A");
    PlayerPrefs::DeleteKey("Absent");
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
}

TEST_F(PlayerPrefsTest, GettersGiveTheDefaultForAbsentKeysAndOtherTypes) {
    // The text would parse as the number 7, yet GetInt gives -1: a getter goes by the stored type
    // and converts nothing, not even int to float.
    PlayerPrefs::SetString("Text", "7");
    PlayerPrefs::SetInt("Number", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Text", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Number", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Number", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetString("Missing", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("Missing"), 0);
    // A set replaces the type as well as the value.
    PlayerPrefs::SetString("Number", "seven");
    EXPECT_EQ(PlayerPrefs::GetString("Number"), "seven");
    EXPECT_EQ(PlayerPrefs::GetInt("Number", -1), -1);
}

TEST_F(PlayerPrefsTest, CorruptFileReadsAsEmptyWithOneWarningThatShowsNoValue) {
    // The cut-off object and the empty file are not valid JSON; the array and the bare string are
    // valid but not objects. Each pass has its own LogCapture, so two reads of one bad file must
    // log one warning between them.
    for (const char* text : {"{\"Email\": \"secret@x.y\"", "[1,2]", "\"just text\"", ""}) {
        SCOPED_TRACE(text);
        LogCapture log;
        WriteFile(text);
        EXPECT_FALSE(PlayerPrefs::HasKey("Email"));
        PlayerPrefs::GetString("Other");
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << log.Text();
        EXPECT_EQ(entries[0].level, LogLevel::Warning);
        EXPECT_NE(entries[0].message.find(PlayerPrefs::FilePath().string()), std::string::npos);
        EXPECT_EQ(entries[0].message.find("secret"), std::string::npos);
    }
    // The store still works and replaces the corrupt file on save.
    PlayerPrefs::SetInt("Fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Fresh"), 1);
}

TEST_F(PlayerPrefsTest, EntriesOfOtherKindsAreDroppedByKey) {
    LogCapture log;
    // Big is above the 32-bit limit of 2147483647, so it is dropped like the kinds the store does
    // not hold, instead of being cut to fit.
    WriteFile(R"({"Good": "yes", "List": [1], "Flag": true, "Nothing": null, "Big": 99999999999})");
    EXPECT_EQ(PlayerPrefs::GetString("Good"), "yes");
    for (const char* key : {"List", "Flag", "Nothing", "Big"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
    }
}

TEST_F(PlayerPrefsTest, ChangingTheDataDirectoryReadsThatDirectorysStore) {
    PlayerPrefs::SetString("Where", "first");
    PlayerPrefs::Save();
    fs::path second = _dir / "second";
    // The path change alone, with no Reload, has to switch the store to the other folder.
    Application::SetPersistentDataPath(second);
    EXPECT_FALSE(PlayerPrefs::HasKey("Where"));
    PlayerPrefs::SetString("Where", "second");
    ASSERT_TRUE(PlayerPrefs::Save());  // creates the folder
    Application::SetPersistentDataPath(_dir);
    EXPECT_EQ(PlayerPrefs::GetString("Where"), "first");
}

TEST_F(PlayerPrefsTest, SaveFailureIsReportedAndKeepsTheChanges) {
    // A plain file where the data folder should be makes every write fail.
    std::ofstream(_dir / "blocked") << "x";
    Application::SetPersistentDataPath(_dir / "blocked");
    LogCapture log;
    PlayerPrefs::SetString("Key", "value");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlayerPrefs] Save"));
    EXPECT_EQ(PlayerPrefs::GetString("Key"), "value");
}

// What the file holds right now, read past the store (which would wait for its writes).
nlohmann::json FileOnDisk() {
    // A missing file gives JSON null. Text that does not parse gives a discarded value instead of
    // an exception, because the last argument turns exceptions off. Neither passes is_object().
    auto text = ReadWholeFile(PlayerPrefs::FilePath());
    if (!text) return nullptr;
    return nlohmann::json::parse(*text, nullptr, false);
}

TEST_F(PlayerPrefsTest, QuitRightAfterASaveFindsTheSaveOnDisk) {
    Engine engine(std::make_unique<ManualClock>());
    PlayerPrefs::SetString("Before", "kept");
    ASSERT_TRUE(PlayerPrefs::Save());
    // These results are ignored because the writes may still be under way. Quit has to finish
    // them: the last value set is 49, and the file is read directly afterwards, so a write left
    // behind would show.
    for (int i = 0; i < 50; ++i) {
        PlayerPrefs::SetInt("Counter", i);
        PlayerPrefs::Save();
    }
    engine.Quit();
    auto file = FileOnDisk();
    ASSERT_TRUE(file.is_object()) << file;
    EXPECT_EQ(file["Counter"], 49);
    EXPECT_EQ(file["Before"], "kept");
}

TEST_F(PlayerPrefsTest, FlushWritesWhatWasSavedAndReportsAFailedBackgroundWrite) {
    PlayerPrefs::SetString("Key", "first");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("Key", "second");
    PlayerPrefs::Save();
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(FileOnDisk()["Key"], "second");

    // The folder turns into a plain file: the background write fails, is logged, and the
    // next Save (with nothing new) writes again, waits, and reports it.
    fs::remove_all(_dir);
    std::ofstream(_dir) << "x";
    LogCapture log;
    PlayerPrefs::SetString("Key", "third");
    PlayerPrefs::Save();
    // The failure is checked here and not at the Save before it, which may return before its write
    // has run.
    EXPECT_FALSE(PlayerPrefs::Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlayerPrefs] Save")) << log.Text();
    EXPECT_FALSE(PlayerPrefs::Save());
    fs::remove(_dir);
    EXPECT_TRUE(PlayerPrefs::Save());  // the folder can be made again
    EXPECT_EQ(FileOnDisk()["Key"], "third");
}

// A child process saves a large value in a burst and is killed with SIGKILL in the middle
// of it; the file it leaves must be one whole save, old or new.
TEST(PlayerPrefsKillTest, KillDuringABurstOfSavesLeavesAWholeSave) {
    // The threadsafe style starts the test binary afresh for the child. A plain fork copies only
    // the calling thread, so a thread that writes in the background would be missing there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* DIR_VARIABLE = "VXC_PREFS_KILL_TEST_DIR";
    constexpr int KILL_AT = 400;
    // Number and letter both follow from i: 400 gives "400:" and 100000 times 'k', as 400 % 26 is
    // 10. A file mixed from two neighbouring saves would not match the version its number names.
    auto version = [](int i) {
        return std::to_string(i) + ":" + std::string(100000, static_cast<char>('a' + i % 26));
    };

    // The child runs this test again from the top: it finds the parent's folder here.
    fs::path dir;
    // The child inherits the variable set below. With a folder of its own it would save where the
    // parent does not look.
    if (const char* inherited = std::getenv(DIR_VARIABLE)) {
        dir = inherited;
    } else {
        std::string pattern = (fs::temp_directory_path() / "vxc-prefs-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ::setenv(DIR_VARIABLE, dir.c_str(), 1);
    }
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::Reload();
    PlayerPrefs::SetString("Burst", version(0));
    ASSERT_TRUE(PlayerPrefs::Save());

    EXPECT_EXIT(
        {
            for (int i = 1;; ++i) {
                PlayerPrefs::SetString("Burst", version(i));
                PlayerPrefs::Save();
                // SIGKILL cannot be caught, so no destructor or exit handler can finish a pending
                // write. The loop has no other way out.
                if (i == KILL_AT) ::kill(::getpid(), SIGKILL);
            }
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ::unsetenv(DIR_VARIABLE);

    auto file = FileOnDisk();
    ASSERT_TRUE(file.is_object() && file["Burst"].is_string()) << "torn or missing file";
    std::string value = file["Burst"];
    // For "37:lll..." this gives 37. Which save survives depends on timing, so 0 to 400 are all
    // accepted, but the text must match that version exactly.
    int saved = std::stoi(value.substr(0, value.find(':')));
    EXPECT_GE(saved, 0);
    EXPECT_LE(saved, KILL_AT);
    EXPECT_EQ(value, version(saved));

    PlayerPrefs::Reload();
    Device::Reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vxc::engine
