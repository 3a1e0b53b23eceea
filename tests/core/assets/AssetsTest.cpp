/*
 * Checks how JSON assets are loaded from a folder and how failures are reported. The fixture
 * creates a temporary folder, points the process-wide loader at it, and restores the default
 * afterwards. Tests write small files there, load them as typed records and compare either the
 * values or the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/assets/Assets.h"
#include "core/assets/StringStorage.h"
#include "core/persistence/EmailVerCodeCooldownStorage.h"
#include "engine/Log.h"

namespace vxc {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A fixture folder of assets, the loader pointed at it while the test runs.
class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder's name is read from that same string afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vxc-assets-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        Assets::SetDirectory(_folder);
    }
    ~AssetsTest() override {
        // The loader is reset before the folder goes, so a later test is not left pointing at a
        // deleted path.
        Assets::SetDirectory({});
        std::filesystem::remove_all(_folder);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load.
        std::ofstream(_folder / (name + ".json")) << text;
    }
    // Turns the outcome into text. Only AssetError is caught; another exception type would escape
    // and fail the test.
    static std::string FailureOf(const std::string& name) {
        try {
            Assets::Load<StringStorage>(name);
        } catch (const AssetError& error) {
            return error.what();
        }
        return "<loaded>";
    }

private:
    std::filesystem::path _folder;
};

TEST_F(AssetsTest, LoadsAnAssetFromTheFolderSetAndNamesItsRecord) {
    Write("Lines", R"({"Description":"Narrator","Strings":["one","two"]})");
    const auto lines = StringStorage::Load("Lines");
    EXPECT_EQ(lines.Description(), "Narrator");
    EXPECT_EQ(lines.Strings(), (std::vector<std::string>{"one", "two"}));

    Write("Cooldowns", R"({"EmailCodeCooldownStorage":[{"Key":1,"Value":30}]})");
    const auto cooldowns = Assets::Load<EmailVerCodeCooldownStorage>("Cooldowns");
    EXPECT_EQ(cooldowns.AssetName(), "Cooldowns");
    // The table holds attempt 1 only, so asking for 2 misses and logs a line. That line carries
    // the asset's name, which shows that loading gave it to the record.
    engine::LogCapture log;
    cooldowns.GetPenalty(2);
    EXPECT_TRUE(
        log.Contains("[EmailVerCodeCooldownStorage Cooldowns] Trying to get time penalty with attempt 2"));
}

TEST_F(AssetsTest, EveryFailureNamesTheAssetAndNoneQuotesItsText) {
    // The unquoted value makes the second line invalid, hence the expected position. It also
    // serves as a marker that must not turn up in an error.
    Write("Malformed", "{\n  \"Description\": top-secret-value\n}");
    Write("WrongType", R"({"Strings":"top-secret-value"})");
    Write("Null", "null");
    struct Row {
        const char* name;
        const char* expected;
    };
    // Only the stable start of each message is compared; the folder path and the column are left
    // out.
    const Row rows[] = {
        {"Missing", "[Assets] Load: \"Missing\" not found at "},
        {"Malformed", "[Assets] Load: \"Malformed\" is not valid JSON at line 2, column "},
        {"WrongType", "[Assets] Load: \"WrongType\" Strings: expected array, got string"},
        {"Null", "[Assets] Load: \"Null\" holds no value"},
        {"", "[Assets] Load: \"\" is not a plain asset name"},
        {"../Lines", "[Assets] Load: \"../Lines\" is not a plain asset name"},
        {"/etc/passwd", "[Assets] Load: \"/etc/passwd\" is not a plain asset name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string failure = FailureOf(row.name);
        EXPECT_THAT(failure, HasSubstr(row.expected));
        EXPECT_THAT(failure, Not(HasSubstr("top-secret")));
    }
}

TEST_F(AssetsTest, AnEmptyDirectoryRestoresTheShippedAssets) {
    // The temporary folder is still empty here, so a shipped name cannot be found until the
    // directory is reset.
    EXPECT_THAT(FailureOf("TutorialMainTexts"), HasSubstr("not found"));
    Assets::SetDirectory({});
    EXPECT_EQ(FailureOf("TutorialMainTexts"), "<loaded>");
    EXPECT_TRUE(std::filesystem::exists(Assets::PathOf("VXCSettings")));
}

}  // namespace
}  // namespace vxc
