/*
 * Drives the e-mail verification popup in a running menu against a scripted server and checks the
 * code request, the resend lock and the final confirmation. The fixture saves an e-mail, opens the
 * popup and hands it a callback that counts runs. Tests that need a code script the server's reply
 * first, then call a helper that clicks from the options to the handled reply, and go on from
 * there. Outcomes are read from the UI tree, from the requests the server recorded, and from the
 * attempt count and cooldown timer in process-wide singletons.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "account/AccountTemplates.h"
#include "account/EmailVerificationPopup.h"
#include "account/EmailVerifyUserInputScreen.h"
#include "core/common/GlobalConstants.h"
#include "core/timers/TimerManager.h"
#include "engine/PlayerPrefs.h"
#include "tests/menu/MenuFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

constexpr char POPUP[] = "Canvas/Spawn/EmailVerificationPopup";
constexpr char REQUEST[] = "/user/email/verification/request/";

class EmailVerificationPopupTest : public MenuFixture {
protected:
    EmailVerificationPopupTest() {
        AccountTemplates::Register();
        LoadMenu();
        StoreAccount(AccountJson(true, false));
        auto read = platform::json::Read<PlayerOnboardData>(AccountJson(true, false));
        LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(
            std::make_shared<PlayerOnboardData>(std::move(read).Value()));
        // The saved address equals the one the helper types, so the expected request bodies hold
        // whether a test types it or leaves the field to the stored value.
        PlayerOnboardData::SaveEmailData(PlayerEmail{std::string("ann@example.test")});
        // The callback counts its runs instead of setting a flag, so a test can tell one run from
        // two. One frame then passes before a test touches the popup.
        Canvas()->ShowEmailVerification(false, [this] { ++_verified; });
        engine().RunFrame();
    }
    static std::string Path(const std::string& rest) { return std::string(POPUP) + "/" + rest; }
    // Looks the timer up afresh on each call, and null means that no cooldown runs. Don't keep the
    // pointer across frames or a restart of the manager, since the timer goes away when it ends.
    static Timer* Cooldown() {
        return TimerManager::Instance()->GetTimerById(
            TimerType::EmailVerificationCode,
            GlobalConstants::TimerIDs::TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN);
    }
    static int Attempts() { return LocalDataStorage::Instance()->EmailVerificationData->Attempts; }
    // The reply for REQUEST must be scripted before this call. A failed ASSERT here leaves this
    // helper alone, and the calling test still runs on.
    void RequestCodeWithTypedPassword() {
        ASSERT_TRUE(UI::Click(Path("OptionsScreen/Choice/UseCodeButton")));
        ASSERT_TRUE(UI::Type(Path("UserInputScreen/ChangeEmail/Email"), "ann@example.test"));
        ASSERT_TRUE(UI::Type(Path("UserInputScreen/ChangeEmail/Password"), "pw-SECRET"));
        ASSERT_TRUE(UI::Click(Path("UserInputScreen/ChangeEmail/ContinueButton")));
        // Until the reply has been handled: the code page, or the error line.
        engine().RunUntil(
            [&] {
                // A success shows the code page and a failure fills the info line, so waiting for
                // either serves both kinds of test.
                return UI::FindObject(Path("UserInputScreen/CheckMailbox")).activeSelf() ||
                       !UI::ReadText(Path("UserInputScreen/Info")).empty();
            },
            2000);
        // Taken once the reply is handled, so a test can count later resends as a difference from
        // here.
        _sentBefore = CodeRequests().size();
    }
    // The code requests the server saw.
    std::vector<RecordedRequest> CodeRequests() const {
        std::vector<RecordedRequest> found;
        // The match is on the whole path because the verify call's path is a prefix of this one
        // and must not be counted.
        for (const auto& request : _server.Requests())
            if (request.path == REQUEST) found.push_back(request);
        return found;
    }
    std::size_t _sentBefore = 0;
    int _verified = 0;
};

TEST_F(EmailVerificationPopupTest, ACodeRequestCountsOneAttemptAndLocksTheResendForItsPenalty) {
    _server.Script("POST", REQUEST, Reply(200, "sent"));
    ASSERT_TRUE(UI::TryFindObject(POPUP)) << UI::Dump();
    RequestCodeWithTypedPassword();
    EXPECT_EQ(Attempts(), 1);
    ASSERT_NE(Cooldown(), nullptr);
    EXPECT_TRUE(UI::FindObject(Path("UserInputScreen/CheckMailbox")).activeSelf());
    const auto sent = CodeRequests().back();
    EXPECT_EQ(sent.body, R"({"email":"ann@example.test","password":"pw-SECRET"})");

    engine().RunFor(1.5);
    // The label is refreshed once a second, so the 1.5 s run before this leaves time for at least
    // one refresh.
    EXPECT_FALSE(UI::Find<engine::Button>(Path("UserInputScreen/CheckMailbox/ResendButton")).interactable());
    // Just the fixed start of the label is compared, since the seconds that follow depend on how
    // many frames have run.
    EXPECT_NE(UI::ReadText(Path("UserInputScreen/CheckMailbox/ResendButton/Label"))
                  .find("You can request code in "),
              std::string::npos);

    engine().RunFor(31.0);  // the first attempt's penalty is 30 s
    // 1.5 s and 31 s make 32.5 s, past the 30 s penalty with time left for a refresh to restore
    // the label.
    EXPECT_EQ(Cooldown(), nullptr);
    EXPECT_TRUE(UI::Find<engine::Button>(Path("UserInputScreen/CheckMailbox/ResendButton")).interactable());
    EXPECT_EQ(UI::ReadText(Path("UserInputScreen/CheckMailbox/ResendButton/Label")), "resend code");

    // A resend with the e-mail field empty sends the stored e-mail alone; attempt 2: 60 s.
    UI::Find<engine::InputField>(Path("UserInputScreen/ChangeEmail/Email")).SetTextWithoutNotify("");
    ASSERT_TRUE(UI::Click(Path("UserInputScreen/CheckMailbox/ResendButton")));
    // The attempt is counted when a code was sent, so a count of 2 also means that the reply has
    // been handled.
    engine().RunUntil([&] { return Attempts() == 2; }, 2000);
    ASSERT_EQ(CodeRequests().size(), 2u);
    EXPECT_EQ(CodeRequests().back().body, R"({"email":"ann@example.test"})");
    EXPECT_EQ(Attempts(), 2);
    ASSERT_NE(Cooldown(), nullptr);
    // The tolerance covers the frames that run between the timer's start and this reading.
    EXPECT_NEAR(Cooldown()->SecondsLeft(), 60.0f, 1.5f);

    // The password is in the protected store only.
    engine::PlayerPrefs::Flush();
    std::ifstream prefs(engine::PlayerPrefs::FilePath());
    const std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    // Finding the e-mail first keeps the next check from passing on an empty or unopened file.
    ASSERT_NE(stored.find("ann@example.test"), std::string::npos) << "the file holds the e-mail";
    EXPECT_EQ(stored.find("pw-SECRET"), std::string::npos);
    EXPECT_EQ(PlayerOnboardData::LoadPasswordData().Password, std::optional<std::string>("pw-SECRET"));
}

TEST_F(EmailVerificationPopupTest, ADoubleTapOnResendSendsOneRequestAndCountsOneAttempt) {
    _server.Script("POST", REQUEST, Reply(200, "sent"));
    RequestCodeWithTypedPassword();
    engine().RunFor(32.5);  // past the first attempt's cooldown
    const std::string resend = Path("UserInputScreen/CheckMailbox/ResendButton");
    ASSERT_TRUE(UI::Find<engine::Button>(resend).interactable());
    auto slow = Reply(200, "sent");
    slow.delay = std::chrono::milliseconds(200);
    // The delayed reply leaves the first resend open when the second tap comes, which is the
    // moment under test.
    _server.Script("POST", REQUEST, slow);
    ASSERT_TRUE(UI::Click(resend));
    // Click reports false for a button that can't be pressed, so the result itself shows the lock.
    EXPECT_FALSE(UI::Click(resend)) << "locked while the resend is on its way";
    engine().RunFor(1.1);  // the once-a-second refresh does not unlock it meanwhile
    EXPECT_FALSE(UI::Click(resend));
    ASSERT_TRUE(engine().RunUntil([&] { return Attempts() == 2; }, 2000));
    // A few more frames give a stray second request the chance to show up before the count.
    engine().RunFrames(5);
    EXPECT_EQ(CodeRequests().size(), _sentBefore + 1);
    EXPECT_EQ(Attempts(), 2);
}

TEST_F(EmailVerificationPopupTest, AFailedResendUnlocksTheButton) {
    _server.Script("POST", REQUEST, Reply(200, "sent"));
    RequestCodeWithTypedPassword();
    engine().RunFor(32.5);
    const std::string resend = Path("UserInputScreen/CheckMailbox/ResendButton");
    // This script takes over from the 200 set above for the same route, so the first request
    // succeeds and the resend fails.
    _server.Script("POST", REQUEST, Reply(503, "{}"));
    ASSERT_TRUE(UI::Click(resend));
    // No cooldown follows a failed resend, so the button becomes usable long before 30 s or 60 s
    // could pass.
    ASSERT_TRUE(engine().RunUntil([&] { return UI::Find<engine::Button>(resend).interactable(); }, 2000));
    EXPECT_EQ(Attempts(), 1) << "a failed resend counts nothing";
}

TEST_F(EmailVerificationPopupTest, AnErrorReplyIsNoSentCode) {
    _server.Script("POST", REQUEST, Reply(400, R"(["Too many requests"])"));
    RequestCodeWithTypedPassword();
    EXPECT_EQ(Attempts(), 0) << "no penalty counted";
    EXPECT_EQ(Cooldown(), nullptr);
    EXPECT_TRUE(UI::FindObject(Path("UserInputScreen/ChangeEmail")).activeSelf()) << "no code page";
    // The line shown is the screen's own constant; the message in the reply's body is not what the
    // player reads.
    EXPECT_EQ(UI::ReadText(Path("UserInputScreen/Info")), EmailVerifyUserInputScreen::REQUEST_FAILED_TEXT);
}

TEST_F(EmailVerificationPopupTest, TheCooldownSurvivesARestartOfTheClientState) {
    _server.Script("POST", REQUEST, Reply(200, "sent"));
    RequestCodeWithTypedPassword();
    ASSERT_NE(Cooldown(), nullptr);
    engine().RunFor(10.0);

    // A new client state from the same data directory: the stored cooldown restarts its timer.
    TimerManager::Instance()->DestroyInstance();
    LocalDataStorage::Instance()->DestroyInstance();
    engine().RunFrame();
    // The bare call has a purpose: creating the storage again is what reads the cooldown back and
    // starts its timer.
    LocalDataStorage::Instance();
    ASSERT_NE(Cooldown(), nullptr);
    // Of the 30 s penalty 10 s have passed, so 20 s remain. A cooldown that began anew would show
    // 30 s and fail here.
    EXPECT_NEAR(Cooldown()->SecondsLeft(), 20.0f, 1.5f);
    EXPECT_EQ(Attempts(), 1);
}

TEST_F(EmailVerificationPopupTest, AVerifiedCodeResetsTheAttemptsAndDoneMarksTheAccountVerified) {
    _server.Script("POST", REQUEST, Reply(200, "sent"));
    _server.Script("POST", "/user/email/verification/", Reply(200, "verified"));
    RequestCodeWithTypedPassword();
    ASSERT_TRUE(UI::Type(Path("UserInputScreen/CheckMailbox/Code"), "123456"));
    ASSERT_TRUE(UI::Click(Path("UserInputScreen/CheckMailbox/VerifyButton")));
    engine().RunUntil([] { return UI::FindObject(Path("UserInputScreen/Done")).activeSelf(); }, 2000);
    // A verified code clears the count and the running cooldown together.
    EXPECT_EQ(Attempts(), 0);
    EXPECT_EQ(Cooldown(), nullptr);

    // The reference is taken before the first tap so that the button can be pressed again in the
    // same frame. It must not be used after the next RunFrame, when the popup is gone.
    auto& done = UI::Find<engine::Button>(Path("UserInputScreen/Done/DoneButton"));
    ASSERT_TRUE(UI::Click(Path("UserInputScreen/Done/DoneButton")));
    EXPECT_EQ(_verified, 1);
    // The popup goes with the first tap; a second one in the same frame runs nothing again.
    done.Click();
    EXPECT_EQ(_verified, 1);
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(POPUP)) << UI::Dump();
    // The record in memory and the stored one are checked apart, because updating one would not
    // prove the other.
    EXPECT_TRUE(LocalDataStorage::Instance()->PlayerData->GetPlayerOnboardData()->IsEmailVerified());
    EXPECT_TRUE(PlayerOnboardData::LoadPlayerOnboardData().IsEmailVerified()) << "stored by the canvas";
}

TEST_F(EmailVerificationPopupTest, TheCountdownRoundsHalvesToEven) {
    // 59.5 rounds to 60, 60.5 also to 60 and 61.5 to 62. Rounding halves up would turn 60.5 into
    // 61 and add a second to the label. A seconds part of zero is left out.
    EXPECT_EQ(EmailVerifyUserInputScreen::CooldownText(59.5f), "You can request code in 1 minute");
    EXPECT_EQ(EmailVerifyUserInputScreen::CooldownText(60.5f), "You can request code in 1 minute");
    EXPECT_EQ(EmailVerifyUserInputScreen::CooldownText(61.5f), "You can request code in 1 minute 2 seconds");
}

}  // namespace
}  // namespace vxc::testing
