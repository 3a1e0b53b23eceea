/*
 * Runs one shared set of checks against both the file and the memory store, then tests what
 * belongs to the file store: persistence, permissions, recovery from bad contents and log lines
 * that keep values out. Tests work inside a temporary directory owned by their fixture. File tests
 * prepare the file first, then construct a store on it, and open a second store on the same path
 * to see what reached the disk. Log captures start before the store is built, so messages from
 * loading are counted too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "platform/credentials/FileCredentialStore.h"
#include "platform/credentials/InMemoryCredentialStore.h"

namespace vxc::platform::credentials {
namespace {

namespace fs = std::filesystem;

// Serves both as a stored value and as the text searched for in captured logs, so a message that
// quotes the value fails the test.
constexpr const char* SECRET = "s3cr3t-Pa55word!";

// A fresh data directory per test, removed afterwards.
class DataDirectory {
public:
    // The process id keeps test processes running at the same time apart, and the suite and test
    // names keep tests within one process apart.
    DataDirectory() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "vxc-credentials-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                           "-" + info->name();
        // "CredentialStoreContractTest/0" becomes "CredentialStoreContractTest_0". With the slash
        // kept, the path would gain a level and the destructor would leave the outer directory
        // behind.
        for (char& c : name) {
            if (c == '/') c = '_';  // typed suites are named "Suite/0"
        }
        _path = fs::temp_directory_path() / name;
        // A crashed run with the same process id may have left files here, and a test must start
        // from an empty directory.
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~DataDirectory() {
        // The overload taking an error code does not throw on a file system error, which matters
        // in a destructor; a failed cleanup is ignored.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// The operations every backend shares.
template <class Store>
class CredentialStoreContractTest : public ::testing::Test {
protected:
    std::unique_ptr<CredentialStore> Make() {
        // The branch not taken is not instantiated, so each store needs just the constructor used
        // for it here.
        if constexpr (std::is_same_v<Store, FileCredentialStore>) {
            return std::make_unique<FileCredentialStore>(_data.Path() / FileCredentialStore::FILE_NAME);
        } else {
            return std::make_unique<Store>();
        }
    }
    DataDirectory _data;
};

using Backends = ::testing::Types<FileCredentialStore, InMemoryCredentialStore>;
// Each typed test is built once per backend: suffix "/0" is the file store and "/1" the memory
// store.
TYPED_TEST_SUITE(CredentialStoreContractTest, Backends);

TYPED_TEST(CredentialStoreContractTest, SetGetRemoveClear) {
    // The fixture is a dependent base class, so its members are found only through this->.
    auto store = this->Make();
    EXPECT_EQ(store->Get("Password"), std::nullopt);

    EXPECT_TRUE(store->Set("Password", SECRET));
    EXPECT_TRUE(store->Set("RefreshToken", "r-1"));
    EXPECT_TRUE(store->Set("Empty", ""));
    EXPECT_EQ(store->Get("Password"), SECRET);
    EXPECT_EQ(store->Get("Empty"), "");  // empty differs from absent

    EXPECT_TRUE(store->Set("RefreshToken", "r-2"));
    EXPECT_EQ(store->Get("RefreshToken"), "r-2");

    EXPECT_TRUE(store->Remove("Password"));
    EXPECT_EQ(store->Get("Password"), std::nullopt);
    EXPECT_TRUE(store->Remove("Password"));  // absent: no failure
    // Neither removal may disturb another key, and the value must still be the overwritten one.
    EXPECT_EQ(store->Get("RefreshToken"), "r-2");

    EXPECT_TRUE(store->Clear());
    EXPECT_EQ(store->Get("RefreshToken"), std::nullopt);
    EXPECT_EQ(store->Get("Empty"), std::nullopt);
}

// Offers the path rather than a ready store, so that a test can plant contents or permissions
// before the store is constructed.
class FileCredentialStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return _data.Path() / FileCredentialStore::FILE_NAME; }
    // The temporary stream is closed at the end of the statement, so the contents are in the file
    // before a store opens it. Earlier contents are replaced.
    void WriteFile(const std::string& contents) const { std::ofstream(File(), std::ios::binary) << contents; }
    static fs::perms Mode(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

    DataDirectory _data;
};

TEST_F(FileCredentialStoreTest, SurvivesReopenAndEveryChangeIsOnDisk) {
    {
        FileCredentialStore store(File());
        EXPECT_FALSE(fs::exists(File()));  // nothing written until something changes
        ASSERT_TRUE(store.Set("Password", SECRET));
        ASSERT_TRUE(store.Set("AccessToken", "a-1"));
        ASSERT_TRUE(store.Set("Unicode", "pässwörd ✓"));
    }
    {
        // The block above has destroyed the first store, so what is read here came from the file
        // and not from memory.
        FileCredentialStore store(File());
        EXPECT_EQ(store.Get("Password"), SECRET);
        EXPECT_EQ(store.Get("AccessToken"), "a-1");
        EXPECT_EQ(store.Get("Unicode"), "pässwörd ✓");
        ASSERT_TRUE(store.Remove("AccessToken"));
    }
    EXPECT_EQ(FileCredentialStore(File()).Get("AccessToken"), std::nullopt);
    EXPECT_EQ(FileCredentialStore(File()).Get("Password"), SECRET);
    {
        FileCredentialStore store(File());
        ASSERT_TRUE(store.Clear());
    }
    EXPECT_EQ(FileCredentialStore(File()).Get("Password"), std::nullopt);
}

TEST_F(FileCredentialStoreTest, FileIsReadableOnlyByTheUser) {
    WriteFile("{}");
    // Starts from mode 0744; the checks below expect 0600, so a write must narrow the mode of a
    // file that already exists, not just set it on a new one.
    fs::permissions(File(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    FileCredentialStore store(File());
    ASSERT_TRUE(store.Set("Password", SECRET));
    EXPECT_EQ(Mode(File()), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(store.Set("Password", "other"));
    ASSERT_TRUE(store.Flush());  // that write may still run on the background writer
    EXPECT_EQ(Mode(File()), fs::perms::owner_read | fs::perms::owner_write);
    // Only the one file: no temporary left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(_data.Path()), fs::directory_iterator()), 1);
}

TEST_F(FileCredentialStoreTest, CorruptFileReadsAsEmptyAndIsReportedOnceByNameOnly) {
    const std::string corrupt[] = {
        std::string("{\"Password\": \"") + SECRET,  // cut short
        std::string("[\"") + SECRET + "\"]",        // not an object
        std::string("garbage ") + SECRET,
        "",
    };
    // Each round overwrites the sound file left by the round before, and its own capture starts
    // counting from zero.
    for (const auto& contents : corrupt) {
        WriteFile(contents);
        engine::LogCapture capture;
        FileCredentialStore store(File());
        EXPECT_EQ(store.Get("Password"), std::nullopt) << contents;
        ASSERT_EQ(capture.Entries().size(), 1u) << capture.Text();
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, FileCredentialStore::FILE_NAME))
            << capture.Text();
        // The first three inputs contain the secret, so an error message that quotes the text it
        // failed to parse would be caught here.
        EXPECT_FALSE(capture.Contains(SECRET)) << capture.Text();

        // The next change writes a sound file again.
        ASSERT_TRUE(store.Set("AccessToken", "a-1"));
        EXPECT_EQ(FileCredentialStore(File()).Get("AccessToken"), "a-1");
        // The reopened store also read the file under this capture, so a count still at one shows
        // that the rewritten file loaded without complaint.
        EXPECT_EQ(capture.Entries().size(), 1u) << capture.Text();
    }
}

TEST_F(FileCredentialStoreTest, EntryThatIsNotATextIsDroppedByKey) {
    // One file mixes a text, an object and a number: the text must survive although its neighbours
    // are dropped.
    WriteFile(std::string(R"({"Password": ")") + SECRET + R"(", "AccessToken": {"v": 1}, "Count": 3})");
    engine::LogCapture capture;
    FileCredentialStore store(File());
    EXPECT_EQ(store.Get("Password"), SECRET);
    EXPECT_EQ(store.Get("AccessToken"), std::nullopt);
    EXPECT_EQ(store.Get("Count"), std::nullopt);
    EXPECT_TRUE(capture.Contains("\"AccessToken\"")) << capture.Text();
    EXPECT_TRUE(capture.Contains("\"Count\"")) << capture.Text();
    EXPECT_FALSE(capture.Contains(SECRET)) << capture.Text();

    // Removing an absent key still writes the dropped entries away.
    ASSERT_TRUE(store.Remove("Nothing"));
    // Started after the removal, so it sees just the reopening. Had the dropped entries stayed in
    // the file, loading would report them again.
    engine::LogCapture quiet;
    FileCredentialStore reopened(File());
    EXPECT_EQ(reopened.Get("Password"), SECRET);
    EXPECT_TRUE(quiet.Entries().empty()) << quiet.Text();
}

TEST_F(FileCredentialStoreTest, FailedWriteIsReportedWithoutTheValue) {
    // A regular file where the data directory should be: nothing can be written below it.
    fs::path blocker = _data.Path() / "blocked";
    std::ofstream(blocker) << "x";
    fs::path file = blocker / FileCredentialStore::FILE_NAME;

    engine::LogCapture capture;
    FileCredentialStore store(file);
    // False means the value did not reach the disk, not that it was rejected: it stays in memory.
    EXPECT_FALSE(store.Set("Password", SECRET));
    EXPECT_EQ(store.Get("Password"), SECRET);  // still usable for this run
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, file.string())) << capture.Text();
    EXPECT_FALSE(capture.Contains(SECRET)) << capture.Text();
    EXPECT_FALSE(store.Remove("Password"));
    EXPECT_FALSE(capture.Contains(SECRET)) << capture.Text();
}

TEST_F(FileCredentialStoreTest, ValueThatIsNotUtf8IsRefusedWithoutLoggingIt) {
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 lies outside the continuation range 0x80 to
    // 0xBF, so the text is invalid.
    const std::string invalid = std::string(SECRET) + "\xC3\x28";
    engine::LogCapture capture;
    FileCredentialStore store(File());
    ASSERT_TRUE(store.Set("AccessToken", "a-1"));
    EXPECT_FALSE(store.Set("Password", invalid));
    // Unlike a value whose write failed, a refused value is not kept in memory either.
    EXPECT_EQ(store.Get("Password"), std::nullopt);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Password\"")) << capture.Text();
    EXPECT_FALSE(capture.Contains(SECRET)) << capture.Text();

    // The refusal leaves the store writable.
    EXPECT_TRUE(store.Set("RefreshToken", "r-1"));
    FileCredentialStore reopened(File());
    EXPECT_EQ(reopened.Get("AccessToken"), "a-1");
    EXPECT_EQ(reopened.Get("RefreshToken"), "r-1");
}

}  // namespace
}  // namespace vxc::platform::credentials
