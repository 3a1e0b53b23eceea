/*
 * Exercises a small registration panel, first by calling its success and error callbacks directly
 * and then by clicking its button against a loopback server. The first fixture builds the panel
 * with two input fields and a text; the second adds the server, a settings asset and a
 * verification code, so that a click goes through the API facade. What the tests look at is the
 * info text, the stored email, the request sent and the log. The typed password may appear in the
 * request but not in the log or the saved preferences.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "client/api/APIManager.h"
#include "client/api/APIManagerTest.h"
#include "core/assets/Assets.h"
#include "core/records/PlayerOnboardData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/json/Mapper.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {
namespace {

class TestPanelTest : public StateFixture {
protected:
    // The pointers kept here are borrowed: the components belong to their game objects. The fields
    // are children of the panel's object, so destroying that object takes them along and leaves
    // all four pointers unusable.
    TestPanelTest() {
        auto& root = engine::GameObject::Create("APIManagerTest");
        _email = &engine::GameObject::Create("Email", &root).AddComponent<engine::InputField>();
        _password = &engine::GameObject::Create("Password", &root).AddComponent<engine::InputField>();
        _info = &engine::GameObject::Create("Info", &root).AddComponent<engine::Text>();
        _panel = &root.AddComponent<APIManagerTest>();
        _panel->SetEmailField(*_email);
        _panel->SetPasswordField(*_password);
        _panel->SetInfoText(*_info);
        _email->SetText("ann@example.com");
        _password->SetText("hunter2-SECRET");
    }

    // The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    static std::shared_ptr<PlayerOnboardData> Account(const std::string& name) {
        return std::make_shared<PlayerOnboardData>(
            platform::json::Read<PlayerOnboardData>(R"({"name":")" + name + R"("})").Value());
    }

    engine::InputField* _email;
    engine::InputField* _password;
    engine::Text* _info;
    APIManagerTest* _panel;
};

TEST_F(TestPanelTest, AnErrorReplacesTheTextAndSuccessesAppendANameEach) {
    EXPECT_EQ(_panel->VerificationCode(), "") << "no built-in code";
    _info->SetText("earlier");
    _panel->OnRegisterUserError("Invalid code");
    EXPECT_EQ(_info->text(), "Error: Invalid code");
    EXPECT_EQ(_email->text(), "ann@example.com") << "the fields stay as typed";

    // Reset so that the result shows both rules at once: "earlier" survives, and each success adds
    // a line break and a name, giving "earlier\nAnn\nBob".
    _info->SetText("earlier");
    _panel->OnRegisterUserSuccess(Account("Ann"));
    _panel->OnRegisterUserSuccess(Account("Bob"));
    EXPECT_EQ(_info->text(), "earlier\nAnn\nBob");
}

TEST_F(TestPanelTest, ASuccessStoresTheTypedEmailAndNeverThePassword) {
    engine::LogCapture log;
    _panel->OnRegisterUserSuccess(Account("Ann"));
    // Looks for the first part of the password only, so a shortened or partly masked copy would be
    // found too.
    EXPECT_FALSE(log.Contains("hunter2")) << log.Text();
    EXPECT_EQ(PlayerOnboardData::LoadEmailData().Email, "ann@example.com");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Flush();  // saves are written in the background
    std::stringstream file;
    // Reads the raw file rather than asking PlayerPrefs, so the password would be found under
    // whatever key it had been stored.
    file << std::ifstream(engine::PlayerPrefs::FilePath()).rdbuf();
    EXPECT_EQ(file.str().find("hunter2"), std::string::npos);
    EXPECT_FALSE(PlayerOnboardData::LoadPasswordData().Password.has_value());
}

ScriptedReply Reply(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// The button registers through the facade, against the loopback server.
class TestPanelClickTest : public TestPanelTest {
protected:
    // Runs after the base fixture has built the panel and after _server has started, so both can
    // be used here. The code must be set because the panel starts with an empty one.
    TestPanelClickTest() {
        const auto assets = dataDir() / "assets";
        std::filesystem::create_directories(assets);
        std::ofstream(assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"APIEndpoints":[{"Key":0,"Value":")" << _server.BaseUrl()
            << R"("}],"EnvironmentDomains":[]})";
        Assets::SetDirectory(assets);
        APIManager::ResetForTesting();
        _panel->SetVerificationCode("ABCDEFGHIJ");
    }
    void TearDown() override {
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        TestPanelTest::TearDown();
    }
    // Waits until the server has recorded at least this many requests since it started, not since
    // the last call. A recorded request does not mean that the panel has handled the reply.
    bool AwaitRequests(std::size_t count) {
        return engine().RunUntil([&] { return _server.Requests().size() >= count; });
    }

    LoopbackServer _server;
};

TEST_F(TestPanelClickTest, TheButtonRegistersWithTheTypedTextsAndShowsTheOutcome) {
    engine::LogCapture log;
    // The replies are used in order: the first click gets the 200 and the second the 400.
    _server.ScriptSequence(
        "POST", "/user/email/register/",
        {Reply(200, R"({"firebase_token":"cloud-x","name":"Ann"})"), Reply(400, R"(["Code is invalid"])")});
    _info->SetText("Info");
    _panel->OnClick_TestLoginAsync();
    ASSERT_TRUE(AwaitRequests(1));
    EXPECT_EQ(_server.Requests()[0].body,
              R"({"code_candidate":"ABCDEFGHIJ","email":"ann@example.com","password":"hunter2-SECRET"})");
    // Waits for the text itself, because the reply is handled some time after the request was
    // recorded.
    ASSERT_TRUE(engine().RunUntil([&] { return _info->text() == "Info\nAnn"; })) << _info->text();
    EXPECT_EQ(PlayerOnboardData::LoadEmailData().Email, "ann@example.com");

    _panel->OnClick_TestLoginAsync();
    // The server's one-element list is shown as its bare message, and it replaces "Info\nAnn"
    // instead of being appended.
    ASSERT_TRUE(engine().RunUntil([&] { return _info->text() == "Error: Code is invalid"; }))
        << _info->text();
    EXPECT_FALSE(log.Contains("hunter2")) << log.Text();
}

TEST_F(TestPanelClickTest, AReplyAfterThePanelIsGoneTouchesNothing) {
    engine::LogCapture log;
    _server.Script("POST", "/user/email/register/", Reply(400, R"(["Code is invalid"])"));
    _panel->OnClick_TestLoginAsync();
    // Destroys the panel while its request is still under way. From here on _panel dangles and
    // must not be used.
    engine::Object::DestroyImmediate(&_panel->gameObject());
    // The registration logs the message just before it hands it to the (gone) panel.
    ASSERT_TRUE(engine().RunUntil(
        [&] { return log.Contains("[RegistrationService] RegisterUser: Code is invalid"); }));
    // One more frame lets the handing over of the message, which follows the log line, take place
    // before the log is checked.
    engine().RunFrame();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Exception")) << log.Text();
}

}  // namespace
}  // namespace vxc::testing
