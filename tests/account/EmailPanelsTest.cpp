/*
 * Checks the e-mail side of the sign-in screen: creating an account up to the code request,
 * logging in, and resetting a password through two popups. SetUp leaves every test on the login
 * options; from there the tests fill fields, press buttons and compare the message shown, the open
 * panel, the bodies sent and the data stored. Input that the panels refuse themselves is
 * recognised by a request count that stays at zero, refusals by the server are scripted replies. A
 * reply has to be scripted before the click that sends its request, and a button that is usable
 * again marks the end of an exchange.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/ChangePasswordPopup.h"
#include "account/CreateAccountPanel.h"
#include "account/EmailLoginAccountPanel.h"
#include "account/ForgotPasswordPopup.h"
#include "engine/Application.h"
#include "engine/ui/Toggle.h"
#include "tests/account/AccountFixture.h"

namespace vxc::testing {
namespace {

using P = AuthScreen::Panel;
using engine::UI;

constexpr char CODE_REQUEST[] = "/user/email/register/request/";
// NEW_ACCOUNT and LOGIN are relative to the sign-in screen and go through Path(); FORGOT and
// CHANGE are full paths and are used as they are. They end in a slash so that a child's name can
// be appended.
const std::string NEW_ACCOUNT = "NewAccount/";
const std::string LOGIN = "LoginWithEmail/";
const std::string FORGOT = "Canvas/Spawn/AuthScreen/LoginWithEmail/ForgotPasswordPopup/";
const std::string CHANGE = "Canvas/Spawn/AuthScreen/LoginWithEmail/ChangePasswordPopup/";

class EmailPanelsTest : public AccountFixture {
protected:
    // Fatal assertions need a function that returns void, so the opening is done here and not in a
    // constructor. If one fails, GoogleTest skips the test body.
    void SetUp() override {
        _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("", false)));
        ASSERT_NE(OpenAuth(), nullptr) << UI::Dump();
        ASSERT_EQ(Opened(), P::LoginOptions);
    }
    // Fills the account-creation panel and presses continue; runs until the panel's move ends.
    void CreateAccount(const std::string& email, const std::string& password, const std::string& repeated) {
        // A refused attempt leaves the panel open, so rows can call this repeatedly and the button
        // on the login options is clicked the first time only.
        if (Opened() != P::NewAccount) {
            ASSERT_TRUE(UI::Click(Path("LoginOptions/NewAccountButton")));
        }
        // The panel keeps the text of the previous row, so the fields are emptied before the new
        // values are typed.
        for (const char* field : {"Email", "Password", "RepeatPassword"})
            UI::Find<engine::InputField>(Path(NEW_ACCOUNT + field)).SetText("");
        UI::Type(Path(NEW_ACCOUNT + "Email"), email);
        UI::Type(Path(NEW_ACCOUNT + "Password"), password);
        UI::Type(Path(NEW_ACCOUNT + "RepeatPassword"), repeated);
        auto& next = UI::Find<engine::Button>(Path(NEW_ACCOUNT + "ContinueButton"));
        ASSERT_TRUE(UI::Click(Path(NEW_ACCOUNT + "ContinueButton")));
        // Covers both outcomes: input refused on the spot and a request whose reply must arrive
        // first. Callers can read the message and the panel right after this returns.
        ASSERT_TRUE(engine().RunUntil([&] { return next.enabled(); }, 3000)) << "the move never ended";
    }
    void Login(const std::string& email, const std::string& password) {
        if (Opened() != P::LoginWithEmail) {
            ASSERT_TRUE(UI::Click(Path("LoginOptions/EmailLoginButton")));
        }
        // SetText replaces the old content, so an empty argument really leaves the field empty.
        // Unlike CreateAccount, this helper returns after the click, and the caller waits for the
        // result it expects.
        UI::Find<engine::InputField>(Path(LOGIN + "Email")).SetText(email);
        UI::Find<engine::InputField>(Path(LOGIN + "Password")).SetText(password);
        ASSERT_TRUE(UI::Click(Path(LOGIN + "ContinueButton")));
    }
};

TEST_F(EmailPanelsTest, TheAccountCreationChecksStopAtTheFirstFailureBeforeAnyRequest) {
    struct Row {
        std::string email, password, repeated, info;
    };
    const std::string ok = PASSWORD;  // 11 characters
    // Rows follow the order of the checks: empty fields, form of the address, length, equality.
    // "ann@example" lacks a dot after the @, and the next address contains a space. "pw-SECR" is
    // both too short and different from its repetition, and the length message wins. The last row
    // differs in one capital letter, so the comparison is case-sensitive.
    const std::vector<Row> rows = {
        {"", ok, ok, "FILL IN ALL FIELDS"},
        {"ann@example.test", ok, "", "FILL IN ALL FIELDS"},
        {"ann@example", ok, ok, "USE REAL EMAIL ADDRESS"},
        {"ann example@test.com", ok, ok, "USE REAL EMAIL ADDRESS"},
        {"ann@example.test", "pw-SECR", "pw-SECRX", "MIN 8 CHARS"},  // 7 characters, before the match
        {"ann@example.test", ok, ok + "x", "PASSWORDS ARE NOT MATCHING"},
        {"ann@example.test", "pw-secret1", "pw-Secret1", "PASSWORDS ARE NOT MATCHING"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.email + " / " + row.info);
        CreateAccount(row.email, row.password, row.repeated);
        EXPECT_EQ(Read(Path(NEW_ACCOUNT + "Info")), row.info);
        EXPECT_EQ(Opened(), P::NewAccount);
    }
    // Counted once after the loop, so a request from any of the rows would show.
    EXPECT_EQ(CountSent(CODE_REQUEST), 0);

    // The shortest real address and a password of exactly 8 characters pass, whatever its characters.
    _server.Script("POST", CODE_REQUEST, Reply(200, R"({"detail":"Verification code sent"})"));
    CreateAccount("a@b.c", "pw-SECRE", "pw-SECRE");
    EXPECT_EQ(Opened(), P::VerificationCodeScreen) << Read(Path(NEW_ACCOUNT + "Info"));
    // The code request carries the address alone; the password stays on the device at this step.
    EXPECT_EQ(LastBody(CODE_REQUEST), R"({"email":"a@b.c"})");
}

TEST_F(EmailPanelsTest, ASentCodeKeepsTheEmailAndThePasswordOnlyInTheProtectedStore) {
    _server.Script("POST", CODE_REQUEST, Reply(200, R"({"detail":"Verification code sent"})"));
    CreateAccount("ann@example.test", PASSWORD, PASSWORD);
    ASSERT_EQ(Opened(), P::VerificationCodeScreen);
    EXPECT_EQ(UI::Find<CreateAccountPanel>(Path("NewAccount")).Response(),
              std::optional<std::string>(R"({"detail":"Verification code sent"})"));
    EXPECT_EQ(PlayerOnboardData::LoadEmailData().Email, std::optional<std::string>("ann@example.test"));
    EXPECT_EQ(PlayerOnboardData::LoadPasswordData().Password, std::optional<std::string>(PASSWORD));
    // The prefs file holds the address as readable text but not the password, although
    // LoadPasswordData has just returned it. Writing the password to the prefs in plain form would
    // fail the next line.
    EXPECT_NE(PrefsFile().find("ann@example.test"), std::string::npos);
    EXPECT_EQ(PrefsFile().find(PASSWORD), std::string::npos);
}

TEST_F(EmailPanelsTest, AnErrorReplyToTheCodeRequestShowsItsErrorAndKeepsThePanel) {
    struct Row {
        std::string name;
        int status;
        std::string body;
        std::string info;
    };
    // Shown when the reply gives no usable reason: a record without non_field_errors, an empty
    // array, a body that isn't JSON or an empty reply.
    const std::string fallback = CreateAccountPanel::ERROR_REGISTER_ERROR;
    // The first string of non_field_errors, or of a bare array, is shown as it stands. Valid JSON
    // that is neither a record nor an array, such as 42, gets ERROR_UNKNOWN. Status and body both
    // matter: a 500 with the success text is refused, and so is a 200 with nothing in it.
    const std::vector<Row> rows = {
        {"the server's error record", 400, R"({"non_field_errors":["Signups are closed."]})",
         "Signups are closed."},
        {"the server's error array", 400, R"(["Too many requests."])", "Too many requests."},
        {"a record without the array", 400, R"({"email":["A user with that email already exists."]})",
         fallback},
        {"an empty array", 400, R"({"non_field_errors":[]})", fallback},
        {"another JSON value", 400, "42", CreateAccountPanel::ERROR_UNKNOWN},
        {"an unreadable body", 502, "<html>Bad gateway</html>", fallback},
        // An error body that reads like a success is still an error.
        {"a status of 400 or above", 500, R"({"detail":"Verification code sent"})", fallback},
        {"an empty reply", 200, "", fallback},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("POST", CODE_REQUEST, Reply(row.status, row.body));
        // Requests add up over the rows, so each row is measured from here and must send exactly
        // one.
        const int sent = CountSent(CODE_REQUEST);
        CreateAccount("ann@example.test", PASSWORD, PASSWORD);
        EXPECT_EQ(CountSent(CODE_REQUEST), sent + 1);
        EXPECT_EQ(Read(Path(NEW_ACCOUNT + "Info")), row.info);
        EXPECT_EQ(Opened(), P::NewAccount);
        EXPECT_TRUE(UI::Find<engine::Button>(Path(NEW_ACCOUNT + "ContinueButton")).enabled());
        // The success test finds both values stored after the same input, so it is the error reply
        // that keeps them out.
        EXPECT_FALSE(PlayerOnboardData::LoadEmailData().Email.has_value()) << "nothing kept";
        EXPECT_FALSE(PlayerOnboardData::LoadPasswordData().Password.has_value());
    }
}

TEST_F(EmailPanelsTest, TheRewardsToggleShowsTheObtainButton) {
    ASSERT_TRUE(UI::Click(Path("LoginOptions/NewAccountButton")));
    engine().RunFrames(2);
    // The toggle starts switched on, with the obtain button visible and the graphic in plain
    // white. The first click turns it off, the second on again.
    auto& graphic = UI::Find<engine::Image>(Path(NEW_ACCOUNT + "RewardsGraphic"));
    EXPECT_TRUE(Active(Path(NEW_ACCOUNT + "ObtainButton")));
    EXPECT_EQ(graphic.color(), engine::Color::White());
    ASSERT_TRUE(UI::Click(Path(NEW_ACCOUNT + "RewardsToggle")));
    EXPECT_FALSE(Active(Path(NEW_ACCOUNT + "ObtainButton")));
    EXPECT_NE(graphic.color(), engine::Color::White());
    // Remembered to compare the two states with each other, so the test doesn't depend on a
    // particular colour.
    const auto off = UI::Find<engine::Image>(Path(NEW_ACCOUNT + "RewardsToggle/Background")).color();
    ASSERT_TRUE(UI::Click(Path(NEW_ACCOUNT + "RewardsToggle")));
    EXPECT_TRUE(Active(Path(NEW_ACCOUNT + "ObtainButton")));
    EXPECT_NE(UI::Find<engine::Image>(Path(NEW_ACCOUNT + "RewardsToggle/Background")).color(), off);

    ASSERT_TRUE(UI::Click(Path(NEW_ACCOUNT + "TermsButton")));
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://test.example.test/terms-and-conditions/");
}

TEST_F(EmailPanelsTest, ALoginKeepsTheEmailRefreshesEverythingAndHandsOverToTheMainMenu) {
    // An empty password is refused by the panel itself, before a request goes out.
    Login("ann@example.test", "");
    EXPECT_EQ(Read(Path(LOGIN + "Info")), "FILL IN ALL FIELDS");
    EXPECT_EQ(CountSent("/user/email/login/"), 0);

    _server.Script("POST", "/user/email/login/", Reply(200, AccountJson(true, true)));
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("Ann", true)));
    // One alien and an onboarded player are what send the hand-off to the main menu and not to
    // another panel. All three replies are scripted before the login, since they are needed one
    // after the other.
    _server.Script("GET", "/matches/aliens/",
                   Reply(200, R"({"owned_aliens":[{"alien_uid":"a1","name":"zorg"}]})"));
    // The e-mail's form is the server's to judge.
    Login("ann", PASSWORD);
    ASSERT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
    EXPECT_EQ(LastBody("/user/email/login/"),
              std::string(R"({"email":"ann","password":")") + PASSWORD + "\"}");
    EXPECT_EQ(PlayerOnboardData::LoadEmailData().Email, std::optional<std::string>("ann"));
    // The refresh may still be going on when the menu appears, so its request is waited for. The
    // wait's own result is ignored because the next line checks the count.
    engine().RunUntil([&] { return CountSent("/user/profile/") > 0; }, 3000);
    EXPECT_GT(CountSent("/user/profile/"), 0) << "the after-login refresh ran";
    // Read last, so a second login sent during the hand-off or the refresh would be counted too.
    EXPECT_EQ(CountSent("/user/email/login/"), 1) << "the hand-off does not log in again";
}

TEST_F(EmailPanelsTest, ARefusedLoginShowsTheServersFirstMessageOrThePopup) {
    // The server's refusal reaches the panel: the player reads its reason, not a developer text.
    _server.Script("POST", "/user/email/login/",
                   Reply(400, R"({"non_field_errors":["Invalid email or password."]})"));
    Login("ann@example.test", PASSWORD);
    auto& login = UI::Find<engine::Button>(Path(LOGIN + "ContinueButton"));
    // The button becoming usable again shows that the refusal has been handled; reading the
    // message earlier could find the field still empty.
    ASSERT_TRUE(engine().RunUntil([&] { return login.enabled(); }, 3000));
    EXPECT_EQ(Read(Path(LOGIN + "Info")), "Invalid email or password.");
    EXPECT_EQ(ErrorPopupText(), "") << UI::Dump();
    EXPECT_EQ(Opened(), P::LoginWithEmail);
    // The address is stored after a successful login only, as the login test shows with the
    // opposite result.
    EXPECT_FALSE(PlayerOnboardData::LoadEmailData().Email.has_value());

    // A failure that carries no reason of the server's is the service's text, in the Error popup.
    _server.Script("POST", "/user/email/login/", Reply(500, "<html>"));
    // Clicked directly, because the panel is still open and its fields still hold the address and
    // the password.
    ASSERT_TRUE(UI::Click(Path(LOGIN + "ContinueButton")));
    ASSERT_TRUE(engine().RunUntil([&] { return !ErrorPopupText().empty() && login.enabled(); }, 3000));
    EXPECT_NE(ErrorPopupText().find("[RegistrationService]"), std::string::npos) << UI::Dump();
    // Closed so that the rows below, which read the popup's text, don't find this one.
    CloseErrorPopups();

    struct Row {
        std::string text, info, popup;
    };
    // non_field_errors is looked at before email, and an empty array there passes the turn to
    // email. A record with no message at all shows nothing, neither in the panel nor in a popup.
    // Text that isn't a JSON record goes to the popup unchanged, and that includes a valid JSON
    // array.
    const std::vector<Row> rows = {
        {R"({"non_field_errors":["Wrong password."],"email":["Unknown."]})", "Wrong password.", ""},
        {R"({"non_field_errors":[],"email":["No such account."]})", "No such account.", ""},
        {R"({"email":[]})", "", ""},
        {"Login failed. Please refresh the page and try again.", "",
         "Login failed. Please refresh the page and try again."},
        {R"(["a list"])", "", R"(["a list"])"},
    };
    auto& panel = UI::Find<EmailLoginAccountPanel>(Path("LoginWithEmail"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The handler is called without a login click, so the message of the previous row is
        // cleared by hand; rows that expect an empty text would otherwise read the old one.
        UI::Find<engine::Text>(Path(LOGIN + "Info")).SetText("");
        panel.OnLoginUserError(row.text);
        EXPECT_EQ(Read(Path(LOGIN + "Info")), row.info);
        EXPECT_EQ(ErrorPopupText(), row.popup);
        CloseErrorPopups();
    }
}

// A reset popup opened while another shows (the forgot button reached again, or the other popup
// opened from its own chain) replaces it: one of the two at a time.
TEST_F(EmailPanelsTest, TheResetPopupsShowOneAtATime) {
    // Both kinds of popup are direct children of the login panel, so one pass over its children
    // counts them together. Looking up a path could not tell two popups of the same name apart.
    auto resetPopups = [this] {
        int count = 0;
        engine::GameObject& panel = UI::FindObject(Path("LoginWithEmail"));
        for (int i = 0; i < panel.childCount(); ++i) {
            const engine::GameObject& child = panel.GetChild(i);
            if (child.GetComponent<ForgotPasswordPopup>() || child.GetComponent<ChangePasswordPopup>())
                ++count;
        }
        return count;
    };
    ASSERT_TRUE(UI::Click(Path("LoginOptions/EmailLoginButton")));
    ASSERT_TRUE(UI::Click(Path(LOGIN + "ForgotPasswordButton")));
    // Frames run after each click so that a popup the click removed has left the hierarchy before
    // the children are counted.
    engine().RunFrames(2);
    ASSERT_TRUE(UI::Click(Path(LOGIN + "ForgotPasswordButton")));
    engine().RunFrames(2);
    EXPECT_EQ(resetPopups(), 1);
    ASSERT_TRUE(UI::Click(FORGOT + "CodeButton"));
    engine().RunFrames(2);
    ASSERT_TRUE(Active(CHANGE + "PasswordInputPage/Code")) << UI::Dump();
    // This button belongs to the login panel behind the popup, so the chain starts over while the
    // change popup is still open.
    ASSERT_TRUE(UI::Click(Path(LOGIN + "ForgotPasswordButton")));
    engine().RunFrames(2);
    EXPECT_EQ(resetPopups(), 1);
    // CHANGE ends in a slash for appending names; the last character is cut off to get the path of
    // the popup itself.
    EXPECT_FALSE(UI::TryFindObject(CHANGE.substr(0, CHANGE.size() - 1))) << "the new one replaced it";
    EXPECT_TRUE(Active(FORGOT + "Email"));
}

TEST_F(EmailPanelsTest, ThePasswordResetAsksForACodeThenSetsTheNewPassword) {
    ASSERT_TRUE(UI::Click(Path("LoginOptions/EmailLoginButton")));
    ASSERT_TRUE(UI::Click(Path(LOGIN + "ForgotPasswordButton")));
    ASSERT_TRUE(Active(FORGOT + "Email")) << UI::Dump();

    // Not an e-mail: the error text, no request.
    UI::Type(FORGOT + "Email", "ann@example");
    ASSERT_TRUE(UI::Click(FORGOT + "ConfirmButton"));
    EXPECT_TRUE(Active(FORGOT + "ErrorText"));
    EXPECT_EQ(CountSent("/user/password/reset/request/"), 0);

    // The buttons wait for the reply; a refusal shows in the Error popup.
    auto slow = Reply(400, R"({"email":["Unknown e-mail."]})");
    // The delay leaves a gap between click and reply in which the switched-off buttons can be
    // seen.
    slow.delay = std::chrono::milliseconds(150);
    _server.Script("POST", "/user/password/reset/request/", slow);
    // Replaces the address refused above. The same popup stays in use, which also shows that its
    // error text disappears on the next attempt.
    UI::Find<engine::InputField>(FORGOT + "Email").SetText("ann@example.test");
    ASSERT_TRUE(UI::Click(FORGOT + "ConfirmButton"));
    EXPECT_FALSE(Active(FORGOT + "ErrorText"));
    for (const char* button : {"CloseButton", "ConfirmButton", "CodeButton"})
        EXPECT_FALSE(UI::Find<engine::Button>(FORGOT + button).interactable()) << button;
    ASSERT_TRUE(engine().RunUntil([&] { return !ErrorPopupText().empty(); }, 3000));
    EXPECT_NE(ErrorPopupText().find("Unknown e-mail."), std::string::npos);
    EXPECT_TRUE(UI::Find<engine::Button>(FORGOT + "CloseButton").interactable());
    CloseErrorPopups();

    _server.Script("POST", "/user/password/reset/request/", Reply(200, R"({"detail":"sent"})"));
    // The reset popup is replaced as soon as the server accepts the address, so the wait is for
    // the change popup's input page.
    ASSERT_TRUE(ClickUntil(FORGOT + "ConfirmButton", [&] { return Active(CHANGE + "PasswordInputPage"); }));
    EXPECT_EQ(LastBody("/user/password/reset/request/"), R"({"email":"ann@example.test"})");
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(FORGOT + "Email")) << "the popups replace each other";

    // The checks, in order.
    struct Row {
        std::string code, password, confirm, error;
    };
    const std::string pw = NEW_PASSWORD;
    // Rows two and three also have unequal passwords, yet they expect the message for the empty
    // field, so the empty checks come before the comparison. The last row has two equal passwords
    // of 7 characters, one short of the minimum that account creation uses as well.
    const std::vector<Row> rows = {
        {"", pw, pw, ChangePasswordPopup::ERROR_EMPTY_VERIFICATION_CODE},
        {CODE, "", pw, ChangePasswordPopup::ERROR_EMPTY_PASSWORD},
        {CODE, pw, "", ChangePasswordPopup::ERROR_EMPTY_PASSWORD_CONFIRM},
        {CODE, pw, pw + "x", ChangePasswordPopup::ERROR_NOT_SAME_PASSWORDS},
        {CODE, "pw-SECR", "pw-SECR", ChangePasswordPopup::ERROR_WRONG_CHARACTERS},
    };
    // Sets all three fields each time, so nothing from an earlier row is left in them.
    auto fill = [&](const std::string& code, const std::string& password, const std::string& confirm) {
        UI::Find<engine::InputField>(CHANGE + "PasswordInputPage/Code").SetText(code);
        UI::Find<engine::InputField>(CHANGE + "PasswordInputPage/NewPassword").SetText(password);
        UI::Find<engine::InputField>(CHANGE + "PasswordInputPage/NewPasswordConfirm").SetText(confirm);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        fill(row.code, row.password, row.confirm);
        ASSERT_TRUE(UI::Click(CHANGE + "PasswordInputPage/ContinueButton"));
        EXPECT_EQ(Read(CHANGE + "PasswordInputPage/ErrorText"), row.error);
    }
    EXPECT_EQ(CountSent("/user/password/reset/submit/"), 0);

    // The server's refusals: a wrong code anywhere in the text, or any other.
    struct Refusal {
        std::string body, error;
    };
    // The text wrong_code in the reply selects the message about the code. Any other refusal gets
    // the general one, and the server's own words, here "expired", are not shown.
    for (const Refusal& refusal :
         {Refusal{R"({"code_candidate":["wrong_code"]})", ChangePasswordPopup::ERROR_WRONG_CODE},
          Refusal{R"({"detail":"expired"})", ChangePasswordPopup::ERROR_RESET_PASSWORD_SUBMIT}}) {
        _server.Script("POST", "/user/password/reset/submit/", Reply(400, refusal.body));
        const int sent = CountSent("/user/password/reset/submit/");
        fill(CODE, pw, pw);
        // Both conditions are needed. The close button is usable before the click too, so alone it
        // could end the wait at once; the count alone goes up when the request is sent, before its
        // reply is handled.
        ASSERT_TRUE(ClickUntil(CHANGE + "PasswordInputPage/ContinueButton", [&] {
            return CountSent("/user/password/reset/submit/") > sent &&
                   UI::Find<engine::Button>(CHANGE + "CloseButton").interactable();
        }));
        EXPECT_EQ(Read(CHANGE + "PasswordInputPage/ErrorText"), refusal.error);
        EXPECT_TRUE(Active(CHANGE + "PasswordInputPage"));
    }

    _server.Script("POST", "/user/password/reset/submit/", Reply(200, R"({"detail":"changed"})"));
    fill(CODE, pw, pw);
    ASSERT_TRUE(ClickUntil(CHANGE + "PasswordInputPage/ContinueButton",
                           [&] { return Active(CHANGE + "PasswordChangedPage"); }));
    EXPECT_FALSE(Active(CHANGE + "PasswordInputPage"));
    // The code and one password are sent. The confirmation is compared on the device and isn't
    // part of the body.
    EXPECT_EQ(LastBody("/user/password/reset/submit/"),
              std::string(R"({"code_candidate":")") + CODE + R"(","password_candidate":")" + pw + "\"}");
    ASSERT_TRUE(UI::Click(CHANGE + "CloseButton"));
    // The popup is removed by the click but looked up after a frame, so that the removal has taken
    // effect.
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(CHANGE + "CloseButton"));
}

TEST_F(EmailPanelsTest, TheCodeButtonsSwitchBetweenTheTwoResetPopups) {
    ASSERT_TRUE(UI::Click(Path("LoginOptions/EmailLoginButton")));
    ASSERT_TRUE(UI::Click(Path(LOGIN + "ForgotPasswordButton")));
    ASSERT_TRUE(UI::Click(FORGOT + "CodeButton"));
    // The switch needs no address and no request. It is tried in both directions, and after each
    // click the other popup has to be gone, not merely hidden, since TryFindObject must find
    // nothing.
    engine().RunFrame();
    EXPECT_TRUE(Active(CHANGE + "PasswordInputPage"));
    EXPECT_FALSE(UI::TryFindObject(FORGOT + "Email"));
    ASSERT_TRUE(UI::Click(CHANGE + "PasswordInputPage/NoCodeButton"));
    engine().RunFrame();
    EXPECT_TRUE(Active(FORGOT + "Email"));
    EXPECT_FALSE(UI::TryFindObject(CHANGE + "PasswordInputPage"));
}

}  // namespace
}  // namespace vxc::testing
