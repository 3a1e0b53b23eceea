#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "client/api/APIManagerTest.h"
#include "core/PlayerOnboardData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/json/Mapper.h"
#include "tests/core/StateFixture.h"

namespace vxc::testing {
namespace {

class TestPanelTest : public StateFixture {
protected:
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

    _info->SetText("earlier");
    _panel->OnRegisterUserSuccess(Account("Ann"));
    _panel->OnRegisterUserSuccess(Account("Bob"));
    EXPECT_EQ(_info->text(), "earlier\nAnn\nBob");
}

TEST_F(TestPanelTest, ASuccessStoresTheTypedEmailAndNeverThePassword) {
    engine::LogCapture log;
    _panel->OnRegisterUserSuccess(Account("Ann"));
    EXPECT_FALSE(log.Contains("hunter2")) << log.Text();
    EXPECT_EQ(PlayerOnboardData::LoadEmailData().Email, "ann@example.com");
    engine::PlayerPrefs::Save();
    std::stringstream file;
    file << std::ifstream(engine::PlayerPrefs::FilePath()).rdbuf();
    EXPECT_EQ(file.str().find("hunter2"), std::string::npos);
    EXPECT_FALSE(PlayerOnboardData::LoadPasswordData().Password.has_value());
}

}  // namespace
}  // namespace vxc::testing
