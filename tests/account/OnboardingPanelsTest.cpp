/*
 * Walks a new player through the sign-up panels, from the mailed code over username, region,
 * referral code and first alien to the main menu, with a scripted server behind them. One test
 * runs the whole path; others open a single panel and try refused input, error replies and
 * retries. A table covers where the player goes after the first alien. Replies have to be scripted
 * before the click or panel change that asks for them, since some panels send a request as soon as
 * they show. Checks compare the open panel, its texts, the request bodies and counts, and the
 * stored player data.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/EmailCodeCooldown.h"
#include "account/EmailVerificationPopup.h"
#include "account/ReferralCompletedPopup.h"
#include "account/SetFirstAlienPanel.h"
#include "account/SetRegionPanel.h"
#include "account/SetUsernamePanel.h"
#include "account/SetVerificationPanel.h"
#include "core/common/GlobalConstants.h"
#include "core/timers/TimerManager.h"
#include "engine/Clipboard.h"
#include "engine/ui/Dropdown.h"
#include "tests/account/AccountFixture.h"

namespace vxc::testing {
namespace {

using P = AuthScreen::Panel;
using engine::UI;

constexpr char REGISTER[] = "/user/email/register/";
constexpr char CODE_REQUEST[] = "/user/email/register/request/";
// Two starters for a panel with three slots, so tests can also press a slot that holds none.
constexpr char STARTERS[] =
    R"([{"name":"Gatear","description":"Sharp teeth"},{"name":"Hoveye","description":"Sees far"}])";
constexpr char ONE_ALIEN[] = R"({"owned_aliens":[{"alien_uid":"a1","name":"Gatear"}]})";

// A new account's record: tokens, no name yet, a referrer code allowed.
std::string NewAccountJson(bool verified = true) {
    // The referrer permission is the text "true", while the onboarded and verified flags are JSON
    // booleans.
    return platform::json::Dump(platform::json::Json{{"access", "acc-SECRET"},
                                                     {"refresh", "ref-SECRET"},
                                                     {"firebase_token", "fb-SECRET"},
                                                     {"uid", "u1"},
                                                     {"name", ""},
                                                     {"can_apply_referrer", "true"},
                                                     {"onboarded", false},
                                                     {"is_email_verified", verified}});
}

class OnboardingPanelsTest : public AccountFixture {
protected:
    static int Attempts() { return LocalDataStorage::Instance()->EmailVerificationData->Attempts; }
    // Presses the panel's continue button and runs until its move has ended.
    void Continue(const std::string& panel) {
        // The panel is noted before the press, because a change away from it is one of the two
        // signs that the move has ended.
        const std::optional<P> from = Opened();
        auto& next = UI::Find<engine::Button>(Path(panel + "/ContinueButton"));
        ASSERT_TRUE(UI::Click(Path(panel + "/ContinueButton"))) << UI::Dump();
        // A successful step opens another panel, while a refused one stays and makes the button
        // usable again. Waiting for just one of these would time out on the other outcome.
        ASSERT_TRUE(engine().RunUntil([&] { return next.enabled() || Opened() != from; }, 3000))
            << "the move never ended";
        // Two more frames let texts and popups that follow the move settle before the caller reads
        // them.
        engine().RunFrames(2);
    }
    // From the login options to the code panel, the code mailed.
    void RegisterWithEmail() {
        // Scripted ahead of the walk because the continue button of the new-account panel sends
        // this request.
        _server.Script("POST", CODE_REQUEST, Reply(200, R"({"detail":"Verification code sent"})"));
        ASSERT_TRUE(UI::Click(Path("LoginOptions/NewAccountButton")));
        UI::Type(Path("NewAccount/Email"), "ann@example.test");
        UI::Type(Path("NewAccount/Password"), PASSWORD);
        UI::Type(Path("NewAccount/RepeatPassword"), PASSWORD);
        Continue("NewAccount");
        // The Type calls above are not checked one by one; a field that could not be filled shows
        // up here as the wrong panel.
        ASSERT_EQ(Opened(), P::VerificationCodeScreen);
    }
    // A signed-in new player on the username panel.
    void OpenAtUsername() {
        _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("", false)));
        // The record has no refresh token, so no automatic sign-in comes first. The empty name in
        // the detail reply leads to the username panel, and the referrer permission later leads
        // from the region to the referral code.
        ASSERT_NE(OpenAuth({{"access", "acc-SECRET"}, {"can_apply_referrer", "true"}}), nullptr);
        ASSERT_EQ(Opened(), P::SetUsername);
    }
};

TEST_F(OnboardingPanelsTest, ANewPlayerGoesFromTheCodeToTheMainMenuThroughEveryPanel) {
    int overlays = 0;
    TutorialGate::Spawn = [&](TutorialID, TutorialGate::OnTutorialEnd) {
        ++overlays;
        // False says that no overlay was started, so the flow goes on without waiting for an end
        // callback.
        return false;
    };
    // The first answer has no name yet. The second says onboarded, which the hand-off needs to end
    // at the main menu and not in the tutorial match.
    _server.ScriptSequence(
        "GET", "/user/detail/",
        {Reply(200, OnboardingJson("", false)), Reply(200, OnboardingJson("ann-b", true))});
    ASSERT_NE(OpenAuth(), nullptr);
    RegisterWithEmail();

    _server.Script("POST", REGISTER, Reply(200, NewAccountJson()));
    UI::Type(Path("VerificationCodeScreen/Code"), CODE);
    Continue("VerificationCodeScreen");
    ASSERT_EQ(Opened(), P::SetUsername) << Read(Path("VerificationCodeScreen/Info"));
    // The body is compared as text, so the order of the keys counts too. The e-mail and password
    // were typed two steps earlier, on the new-account panel, and have to be carried over to this
    // request.
    EXPECT_EQ(LastBody(REGISTER), std::string(R"({"code_candidate":")") + CODE +
                                      R"(","email":"ann@example.test","password":")" + PASSWORD + "\"}");
    EXPECT_EQ(Read(Path("VerificationCodeScreen/Info")), "SUCCESS");
    EXPECT_EQ(overlays, 1) << "the game rules, the first time the username panel shows";

    _server.Script("PATCH", "/user/username/", Reply(200, R"({"username":"ann-b"})"));
    UI::Type(Path("SetUsername/Username"), "ann-b");
    Continue("SetUsername");
    ASSERT_EQ(Opened(), P::SetRegion);
    EXPECT_EQ(LastBody("/user/username/"), R"({"username":"ann-b"})");

    _server.Script("PATCH", "/user/region/", Reply(200, R"({"region":"europe"})"));
    // Index 4, counted from 0, is EUROPE in the list; the request carries the server's name for
    // it, not the label.
    ASSERT_TRUE(UI::Select(Path("SetRegion/Regions"), 4));
    Continue("SetRegion");
    ASSERT_EQ(Opened(), P::ReferralCode) << "the account allows a referrer code";
    EXPECT_EQ(LastBody("/user/region/"), R"({"region":"europe"})");

    _server.Script("POST", "/user/referrer/",
                   Reply(200, R"({"egg":{"uid":"e1","alien":{"name":"Gatear"}}})"));
    UI::Type(Path("ReferralCode/Code"), "REF1");
    Continue("ReferralCode");
    ASSERT_EQ(Opened(), P::ReferralCodeConfirm);
    // The starters are asked for as soon as their panel shows.
    _server.Script("GET", "/matches/aliens/onboarding/", Reply(200, STARTERS));
    ASSERT_TRUE(UI::Click(Path("ReferralCodeConfirm/CloseButton")));
    ASSERT_EQ(Opened(), P::SelectFirstAlien);

    _server.Script("POST", "/matches/aliens/onboarding/save/", Reply(200, R"({"alien_uid":"a1"})"));
    // The hand-off needs at least one owned alien in this answer; an empty list would send the
    // player back to the region.
    _server.Script("GET", "/matches/aliens/", Reply(200, ONE_ALIEN));
    // A slot can be chosen once the starter list has arrived, and its icon is the visible sign of
    // that. A click before then would choose nothing.
    ASSERT_TRUE(engine().RunUntil(
        [] { return !UI::Find<engine::Image>(Path("SelectFirstAlien/Alien0")).sprite().empty(); }, 3000));
    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/Alien0")));
    // Clicked directly and not through Continue(), which watches this screen's button and panel,
    // while this step leaves the screen for the main menu.
    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/ContinueButton")));
    ASSERT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
    // The starter is sent by its name in lower case: Gatear becomes gatear.
    EXPECT_EQ(LastBody("/matches/aliens/onboarding/save/"), R"({"alien":"gatear"})");
    EXPECT_EQ(CountSent("/matches/aliens/onboarding/save/"), 1) << "the hand-off does not send it again";
    EXPECT_EQ(PlayerOnboardData::LoadPlayerOnboardData().Onboarded(), std::optional<bool>(true));
    EXPECT_EQ(PlayerOnboardData::LoadPasswordData().Password, std::optional<std::string>(PASSWORD))
        << "kept in the protected store until sign-out";
}

// One case of the hand-off table. The defaults describe the plain way to the main menu, and a row
// names just what differs. Designated initializers must keep the order of declaration, so a new
// field has to be placed with the existing rows in mind.
struct HandOffRow {
    std::string name{};
    bool onboarded = true;
    bool verified = true;
    // Body and status of the answers that the save's refresh and the hand-off get, not of the
    // fetch made when the screen opens.
    std::string aliens = ONE_ALIEN;
    int aliensStatus = 200;
    bool overlay = false;  // a game-rules overlay runs until the test ends it
    // What follows: the main menu, the verification popup, the tutorial match, the region, or
    // nothing (the screen stays with the continue button usable).
    enum class Then { MainMenu, Verification, Tutorial, Region, Stays } then = Then::MainMenu;
};

TEST_F(OnboardingPanelsTest, TheHandOffAfterTheFirstAlienFollowsTheServersAnswers) {
    using T = HandOffRow::Then;
    const std::vector<HandOffRow> rows = {
        {.name = "onboarded and verified: the main menu"},
        {.name = "not verified: the verification popup first", .verified = false, .then = T::Verification},
        {.name = "not onboarded: the game rules, then the tutorial match",
         .onboarded = false,
         .overlay = true,
         .then = T::Tutorial},
        {.name = "still no alien: the onboarding from the region on",
         .aliens = R"({"owned_aliens":[]})",
         .then = T::Region},
        {.name = "the alien fetch fails: the error, the button retries the fetch alone",
         .aliens = "{}",
         .aliensStatus = 500,
         .then = T::Stays},
    };
    // The rows share one fixture and one server, so counts are taken as differences and each row
    // clears up behind itself.
    for (const HandOffRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Empty at the start of each row and filled when the overlay is asked for, so it doubles
        // as the sign that the overlay has started.
        TutorialGate::OnTutorialEnd ended;
        TutorialGate::Spawn = [&](TutorialID, TutorialGate::OnTutorialEnd onEnd) {
            if (!row.overlay) return false;
            ended = std::move(onEnd);
            // True promises that the end callback will be called later, and the hand-off waits for
            // it.
            return true;
        };
        _server.ScriptSequence("GET", "/user/detail/",
                               {Reply(200, OnboardingJson("Ann", row.onboarded)),
                                Reply(200, OnboardingJson("Ann", row.onboarded))});
        // None when the screen opens; then the row's answer, to the save's own refresh and to the
        // hand-off; then the chosen one.
        _server.ScriptSequence("GET", "/matches/aliens/",
                               {Reply(200, R"({"owned_aliens":[]})"), Reply(row.aliensStatus, row.aliens),
                                Reply(row.aliensStatus, row.aliens), Reply(200, ONE_ALIEN)});
        _server.Script("GET", "/matches/aliens/onboarding/", Reply(200, STARTERS));
        _server.Script("POST", "/matches/aliens/onboarding/save/", Reply(200, R"({"alien_uid":"a1"})"));
        // The server's record grows over the rows, so the number of saves so far is the base for
        // this row's check.
        const int saved = CountSent("/matches/aliens/onboarding/save/");
        // A signed-in player with a name and no alien yet, past the referral code.
        platform::json::Json stored = platform::json::Parse(NewAccountJson(row.verified)).Value();
        // With a name the screen opens at the region; without one it would open at the username.
        stored["name"] = "Ann";
        stored.erase("refresh");  // no automatic sign-in first
        auto read = platform::json::Read<PlayerOnboardData>(platform::json::Dump(stored));
        // The same record is set as live player data and passed to OpenAuth, so the row's verified
        // flag agrees in both.
        LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(
            std::make_shared<PlayerOnboardData>(std::move(read).Value()));
        ASSERT_NE(OpenAuth(stored), nullptr);
        ASSERT_EQ(Opened(), P::SetRegion);
        // Calls the screen's own handler, which saves the table from going through the region and
        // referral panels in every row.
        Screen()->OnClick_MoveToSelectFirstAlien();
        ASSERT_TRUE(engine().RunUntil(
            [] { return !UI::Find<engine::Image>(Path("SelectFirstAlien/Alien1")).sprite().empty(); }, 3000));
        // The second slot is taken so that a panel which fell back to the first starter would fail
        // the name and body checks.
        ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/Alien1")));
        EXPECT_EQ(Read(Path("SelectFirstAlien/Name")), "Hoveye");
        EXPECT_EQ(Read(Path("SelectFirstAlien/Description")), "Sees far");
        ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/ContinueButton")));
        if (row.overlay) {
            ASSERT_TRUE(engine().RunUntil([&] { return static_cast<bool>(ended); }, 3000));
            // A few frames with the overlay still open would be enough for a hand-off that does
            // not wait to move on.
            engine().RunFrames(5);
            EXPECT_EQ(Opened(), P::SelectFirstAlien) << "waits for the game rules";
            // Stands in for the player closing the rules; the hand-off resumes from this call.
            ended(TutorialID::GameRules);
        }
        switch (row.then) {
            case T::MainMenu:
                EXPECT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
                break;
            case T::Verification:
                EXPECT_TRUE(
                    engine().RunUntil([] { return Active("Canvas/Spawn/EmailVerificationPopup"); }, 3000));
                // Popup and sign-in screen have to be there together: the main menu must not open
                // behind an unverified account.
                EXPECT_TRUE(Active(SCREEN)) << "the menu waits for the verification";
                break;
            case T::Tutorial:
                EXPECT_TRUE(engine().RunUntil([] { return TutorialSceneLoaded(); }, 3000)) << UI::Dump();
                break;
            case T::Region:
                // An empty list after a successful save counts as having no alien, so the
                // onboarding starts over at the region.
                EXPECT_TRUE(engine().RunUntil([] { return Opened() == P::SetRegion; }, 3000));
                break;
            case T::Stays:
                EXPECT_TRUE(engine().RunUntil(
                    [] {
                        // Both signs are needed, since the error alone would not show that the
                        // player can try again.
                        return !ErrorPopupText().empty() &&
                               UI::Find<engine::Button>(Path("SelectFirstAlien/ContinueButton")).enabled();
                    },
                    3000));
                EXPECT_NE(ErrorPopupText().find("[AlienInventoryService] FetchAliens"), std::string::npos);
                engine().RunFrames(5);
                EXPECT_EQ(Opened(), P::SelectFirstAlien);
                EXPECT_TRUE(UI::Find<engine::Button>(Path("SelectFirstAlien/ContinueButton")).enabled());
                // Again: the fetch, and only the fetch, runs once more; the hand-off goes on.
                CloseErrorPopups();
                // Of the four scripted alien answers the first went to the opening, and the two
                // with status 500 to the save's refresh and the hand-off. This press gets the
                // fourth, with one alien, and so reaches the main menu.
                ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/ContinueButton")));
                EXPECT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
                EXPECT_EQ(ErrorPopupText(), "");
                break;
        }
        // Checked after the retry too, so the row with the failed fetch also proves that the
        // second press does not save again.
        EXPECT_EQ(CountSent("/matches/aliens/onboarding/save/") - saved, 1) << "the hand-off sends it once";
        EXPECT_EQ(LastBody("/matches/aliens/onboarding/save/"), R"({"alien":"hoveye"})");
        CloseErrorPopups();
        UnloadScenes();
        // The lambda refers to this row and its local callback, so it has to be removed before
        // they go out of scope.
        TutorialGate::Spawn = nullptr;
    }
}

TEST_F(OnboardingPanelsTest, TheCodePanelCreatesTheAccountOnlyWithTheServersRecord) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("", false)));
    ASSERT_NE(OpenAuth(), nullptr);
    RegisterWithEmail();

    // Pressed with no code typed: the panel refuses it by itself, and no register request may go
    // out.
    Continue("VerificationCodeScreen");
    EXPECT_EQ(Read(Path("VerificationCodeScreen/Info")), SetVerificationPanel::ERROR_EMPTY_USERNAME);
    EXPECT_EQ(CountSent(REGISTER), 0);

    struct Row {
        int status;
        std::string body, info;
    };
    // The first reply carries a message, which is shown as it is. The empty list has none to show,
    // so a parse error appears instead. The last has status 200 but an incomplete record, which
    // must not count as an account.
    for (const Row& row :
         {Row{400, R"(["Invalid or expired verification code."])", "Invalid or expired verification code."},
          Row{400, "[]", "Invalid deserialization"},
          Row{200, R"({"access":"acc-SECRET","uid":"u1"})",
              "[RegistrationService] RegisterUser: Invalid PlayerOnboardData"}}) {
        SCOPED_TRACE(row.body);
        _server.Script("POST", REGISTER, Reply(row.status, row.body));
        UI::Find<engine::InputField>(Path("VerificationCodeScreen/Code")).SetText(CODE);
        Continue("VerificationCodeScreen");
        EXPECT_EQ(Read(Path("VerificationCodeScreen/Info")), row.info);
        EXPECT_EQ(Opened(), P::VerificationCodeScreen);
        // Null after each refusal, so a later step can't take up a half-filled account.
        EXPECT_EQ(UI::Find<SetVerificationPanel>(Path("VerificationCodeScreen")).Response(), nullptr);
    }
}

TEST_F(OnboardingPanelsTest, TheResendFollowsTheCooldownAndCountsOnlyASentCode) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("", false)));
    ASSERT_NE(OpenAuth(), nullptr);
    RegisterWithEmail();
    const std::string resend = Path("VerificationCodeScreen/ResendButton");
    // Longer than the one-second refresh, so the button's state is the one the refresh has set.
    engine().RunFor(1.1);
    EXPECT_TRUE(UI::Find<engine::Button>(resend).interactable()) << "no cooldown runs";
    EXPECT_EQ(Read(resend + "/Label"), "resend code");
    EXPECT_EQ(Attempts(), 0) << "the first code costs no attempt";

    // An error reply counts nothing and shows its error.
    _server.Script("POST", CODE_REQUEST, Reply(429, R"({"non_field_errors":["Slow down."]})"));
    // This count already includes the code mailed during registration.
    const int before = CountSent(CODE_REQUEST);
    ASSERT_TRUE(UI::Click(resend));
    ASSERT_TRUE(engine().RunUntil([&] { return !Read(Path("VerificationCodeScreen/Info")).empty(); }, 3000));
    EXPECT_EQ(Read(Path("VerificationCodeScreen/Info")), "Slow down.");
    EXPECT_EQ(Attempts(), 0);
    // No timer may exist, as a refused request must not lock out the next try.
    EXPECT_EQ(EmailCodeCooldown::CooldownTimer(), nullptr);

    // A sent code: one attempt, its 30 s cooldown, the stored e-mail alone.
    _server.Script("POST", CODE_REQUEST, Reply(200, R"({"detail":"Verification code sent"})"));
    engine().RunFor(1.1);
    ASSERT_TRUE(UI::Click(resend));
    ASSERT_TRUE(engine().RunUntil([&] { return Attempts() == 1; }, 3000));
    // Two more than before: the refused request and the one that was sent.
    EXPECT_EQ(CountSent(CODE_REQUEST), before + 2);
    EXPECT_EQ(LastBody(CODE_REQUEST), R"({"email":"ann@example.test"})");
    EXPECT_FALSE(UI::Find<engine::Button>(resend).interactable());
    engine().RunFor(1.0);
    // rfind from position 0 finds the text at the very start or not at all, so this is a prefix
    // check.
    EXPECT_EQ(Read(resend + "/Label").rfind("You can request code in ", 0), 0u) << Read(resend + "/Label");

    // A tap while it runs sends nothing.
    UI::Find<engine::Button>(resend).SetInteractable(true);
    // The button was made usable by hand just before, so the click reaches the handler. The
    // handler's own look at the running cooldown is then what holds the request back.
    ASSERT_TRUE(UI::Click(resend));
    engine().RunFrames(10);
    EXPECT_EQ(CountSent(CODE_REQUEST), before + 2);

    // 90 s left reads as a minute and a half; at the end the button is usable again.
    TimerManager::Instance()->RemoveTimerById(
        TimerType::EmailVerificationCode,
        GlobalConstants::TimerIDs::TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN);
    // The running 30 s timer has the same id, so it was removed first to let this one take its
    // place.
    TimerManager::Instance()->CreateEmailVerificationCodeTimers(90);
    engine().RunFor(1.0);
    // Two readings are allowed because the refresh may fall just before or just after a full
    // second has gone by.
    EXPECT_TRUE(Read(resend + "/Label") == "You can request code in 1 minute 30 seconds" ||
                Read(resend + "/Label") == "You can request code in 1 minute 29 seconds")
        << Read(resend + "/Label");
    // 1 s and 91 s make 92 s, past the 90 s timer with time left for a refresh.
    engine().RunFor(91.0);
    EXPECT_TRUE(UI::Find<engine::Button>(resend).interactable());
    EXPECT_EQ(Read(resend + "/Label"), "resend code");

    // The verified code clears the attempts.
    _server.Script("POST", REGISTER, Reply(200, NewAccountJson()));
    UI::Type(Path("VerificationCodeScreen/Code"), CODE);
    Continue("VerificationCodeScreen");
    ASSERT_EQ(Opened(), P::SetUsername);
    // The account's creation resets the count that the resend had raised to 1.
    EXPECT_EQ(Attempts(), 0);
}

TEST_F(OnboardingPanelsTest, TheCodePanelLeadsBackToTheSignInOptions) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("", false)));
    ASSERT_NE(OpenAuth(), nullptr);
    RegisterWithEmail();
    ASSERT_TRUE(UI::Click(Path("VerificationCodeScreen/BackButton")));
    // Back leads to the options and not to the new-account form that came before the code panel.
    EXPECT_EQ(Opened(), P::LoginOptions);
    ASSERT_TRUE(UI::Click(Path("LoginOptions/EmailLoginButton")));
    EXPECT_EQ(Opened(), P::LoginWithEmail);
}

TEST_F(OnboardingPanelsTest, TheUsernameIsCheckedHereThenByTheServer) {
    OpenAtUsername();
    struct Row {
        std::string name, info;
    };
    const std::string bad = SetUsernamePanel::ERROR_INCORRECT_CHARACTERS;
    // Empty input has a message of its own. The other rows share one: 17 letters, one over the
    // limit of 16, then an underscore, a space and a letter outside ASCII.
    for (const Row& row : {Row{"", SetUsernamePanel::ERROR_EMPTY_USERNAME}, Row{"abcdefghijklmnopq", bad},
                           Row{"ann_b", bad}, Row{"ann b", bad}, Row{"änn", bad}}) {
        SCOPED_TRACE(row.name);
        UI::Find<engine::InputField>(Path("SetUsername/Username")).SetText(row.name);
        Continue("SetUsername");
        EXPECT_EQ(Read(Path("SetUsername/Info")), row.info);
    }
    // Not one of the rows above may reach the server, as the panel refuses them itself.
    EXPECT_EQ(CountSent("/user/username/"), 0);

    // Sixteen characters and a hyphen pass; the server's validation list has the last word.
    _server.Script("PATCH", "/user/username/", Reply(400, R"({"username":["This username is taken."]})"));
    UI::Find<engine::InputField>(Path("SetUsername/Username")).SetText("abcdefghijklm-op");
    Continue("SetUsername");
    // The text comes from the list under the username key of the reply, not from the panel's
    // constants.
    EXPECT_EQ(Read(Path("SetUsername/Info")), "This username is taken.");
    EXPECT_EQ(Opened(), P::SetUsername);
    EXPECT_EQ(CountSent("/user/username/"), 1);

    _server.Script("PATCH", "/user/username/", Reply(200, R"({"username":"abcdefghijklm-op"})"));
    // The field still holds the name refused before, so pressing again is enough to send it a
    // second time.
    Continue("SetUsername");
    EXPECT_EQ(Opened(), P::SetRegion);
}

TEST_F(OnboardingPanelsTest, TheRegionListSendsTheChosenRegionByItsServerName) {
    OpenAtUsername();
    Screen()->OpenPanel(P::SetRegion);
    engine().RunFrame();
    auto& regions = UI::Find<engine::Dropdown>(Path("SetRegion/Regions"));
    // The position in this list is the value that Select takes below, so the order matters and not
    // just the labels.
    EXPECT_EQ(regions.options(), (std::vector<std::string>{"AFRICA", "ANTARCTICA", "ASIA", "AUSTRALIA",
                                                           "EUROPE", "NORTH AMERICA", "SOUTH AMERICA"}));
    EXPECT_EQ(Read(Path("SetRegion/Regions/Placeholder")), "SELECT YOUR REGION");

    // Nothing chosen, and nothing shows as chosen: no request.
    EXPECT_EQ(regions.value(), -1);
    Continue("SetRegion");
    EXPECT_EQ(CountSent("/user/region/"), 0);
    EXPECT_EQ(Opened(), P::SetRegion);

    // The first region is a choice like any other; shown again, the panel keeps it on show.
    auto& panel = UI::Find<SetRegionPanel>(Path("SetRegion"));
    // Index 0 is tried on its own because a check that treats 0 as nothing chosen would fail here
    // and nowhere else in the list.
    ASSERT_TRUE(UI::Select(Path("SetRegion/Regions"), 0));
    EXPECT_EQ(panel.SelectionRegion(), "africa");
    EXPECT_EQ(Read(Path("SetRegion/Regions/Label")), "AFRICA");
    Screen()->OpenPanel(P::ReferralCode);
    Screen()->OpenPanel(P::SetRegion);
    // Leaving the panel and coming back must not bring the placeholder in front of the choice.
    EXPECT_EQ(Read(Path("SetRegion/Regions")), "AFRICA");
    EXPECT_EQ(panel.SelectionRegion(), "africa");

    ASSERT_TRUE(UI::Select(Path("SetRegion/Regions"), 5));
    EXPECT_EQ(Read(Path("SetRegion/Regions")), "NORTH AMERICA");
    // Placeholder and label take turns: once a region is chosen, the label shows and the
    // placeholder is off.
    EXPECT_FALSE(UI::Find<engine::Text>(Path("SetRegion/Regions/Placeholder")).enabled());
    EXPECT_TRUE(UI::Find<engine::Text>(Path("SetRegion/Regions/Label")).enabled());
    // The label's capitals and space become lower case and an underscore: NORTH AMERICA is sent as
    // north_america.
    EXPECT_EQ(panel.SelectionRegion(), "north_america");

    // A label that names no region: logged, shown, the choice kept.
    engine::Text stranger;
    stranger.SetText("ATLANTIS");
    // The handler works from the text of the label it is given, so a loose Text object is enough
    // to try a name outside the list.
    panel.OnRegionSelected(&stranger);
    EXPECT_EQ(panel.SelectionRegion(), "north_america");
    EXPECT_NE(ErrorPopupText().find(SetRegionPanel::LOG_SELECT_ERROR), std::string::npos);
    CloseErrorPopups();

    _server.Script("PATCH", "/user/region/", Reply(400, R"({"region":["Not a valid choice."]})"));
    Continue("SetRegion");
    EXPECT_EQ(Opened(), P::SetRegion);
    EXPECT_NE(ErrorPopupText().find("[OnboardingService] SetRegion"), std::string::npos) << UI::Dump();
    CloseErrorPopups();

    _server.Script("PATCH", "/user/region/", Reply(200, R"({"region":"north_america"})"));
    // The refusal left the choice in place, so the same region goes out again without a new
    // selection.
    Continue("SetRegion");
    EXPECT_EQ(LastBody("/user/region/"), R"({"region":"north_america"})");
    EXPECT_EQ(Opened(), P::ReferralCode);
}

TEST_F(OnboardingPanelsTest, TheReferralCodeCountsOnlyAnEggOfItsOwnReply) {
    OpenAtUsername();
    Screen()->OpenPanel(P::ReferralCode);
    engine().RunFrame();
    // The reference is kept over several edits to see the button follow the input each time.
    auto& next = UI::Find<engine::Button>(Path("ReferralCode/ContinueButton"));

    // The paste button fills the input from the clipboard; the continue button wants some input.
    engine::Clipboard::SetText("FRIEND-7");
    ASSERT_TRUE(UI::Click(Path("ReferralCode/PasteButton")));
    EXPECT_EQ(Read(Path("ReferralCode/Code")), "FRIEND-7");
    EXPECT_TRUE(next.enabled());
    // SetText tells the field's listeners, which is how the button learns that the input is empty
    // again.
    UI::Find<engine::InputField>(Path("ReferralCode/Code")).SetText("");
    EXPECT_FALSE(next.enabled());
    UI::Type(Path("ReferralCode/Code"), "FRIEND-7");
    EXPECT_TRUE(next.enabled());

    const std::string egg = R"({"egg":{"uid":"e1","alien":{"name":"Gatear"}}})";
    // Needed for the row that reaches the confirmation, which refreshes the eggs when it shows.
    _server.Script("GET", "/matches/eggs/", Reply(200, R"({"eggs_available":[],"eggs_progress":[]})"));
    // The popup text is compared in full, and an empty one means that no popup may appear.
    struct Row {
        std::string name;
        int status;
        std::string body;
        std::optional<P> panel;
        std::string popup;
    };
    // The order of the rows matters: the replies without an egg come after the one with an egg, so
    // a leftover from that row would wrongly open the confirmation.
    const std::vector<Row> rows = {
        {"a refusal with a message", 400, R"({"non_field_errors":["Invalid referrer code."]})",
         P::ReferralCode, "Invalid referrer code."},
        {"a refusal without the array shows no popup", 400, R"({"referrer_code":["Invalid referrer code."]})",
         P::ReferralCode, ""},
        {"an egg, but with an error status", 500, egg, P::ReferralCode, ""},
        {"the reward egg", 200, egg, P::ReferralCodeConfirm, ""},
        // After the egg above: a reply that is not JSON still names no egg of its own.
        {"not JSON after an egg", 200, "OK", P::ReferralCode, ""},
        {"JSON without an egg", 200, R"({"detail":"applied"})", P::ReferralCode, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Brings the row back to the input, as the row before may have ended on the confirmation.
        Screen()->OpenPanel(P::ReferralCode);
        _server.Script("POST", "/user/referrer/", Reply(row.status, row.body));
        Continue("ReferralCode");
        EXPECT_EQ(Opened(), row.panel);
        EXPECT_EQ(ErrorPopupText(), row.popup);
        // The line on the panel appears for each refusal, including those that give no popup.
        if (row.panel == P::ReferralCode) {
            EXPECT_TRUE(Active(Path("ReferralCode/ErrorText")));
        }
        CloseErrorPopups();
    }
    EXPECT_EQ(LastBody("/user/referrer/"), R"({"referrer_code":"FRIEND-7"})");
    // The last row's reply, {"detail":"applied"}, is valid JSON, so it is stored as a wrapper
    // whose egg is empty. That is why the wrapper has a value here while the egg has none.
    const auto kept = LocalDataStorage::Instance()->PlayerData->GetEggData();
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(kept->EggWrapper.has_value());
    EXPECT_FALSE(kept->EggWrapper->Egg.has_value()) << "a JSON reply without an egg replaces the kept one";
}

TEST_F(OnboardingPanelsTest, TheConfirmationNamesTheRewardEggAndRefreshesTheEggs) {
    OpenAtUsername();
    // The egg is put into the player data by hand, so the confirmation can be tried without
    // sending a referral code first.
    auto eggs = std::make_shared<EggData>();
    auto read = platform::json::Read<EggWrapper>(R"({"egg":{"uid":"e1","alien":{"name":"Gatear"}}})");
    ASSERT_TRUE(read.HasValue());
    eggs->EggWrapper = read.Value();
    LocalDataStorage::Instance()->PlayerData->SetEggData(eggs);
    // The refresh is made to fail on purpose: its error shows that the panel asked, while the text
    // and image still come from the egg already held.
    _server.Script("GET", "/matches/eggs/", Reply(500, "{}"));
    Screen()->OpenPanel(P::ReferralCodeConfirm);
    EXPECT_EQ(UI::Find<engine::Text>(Path("ReferralCodeConfirm/EggText")).text(),
              "YOU'VE FOUND A <color=#FFEB04>GATEAR EGG!</color>");
    // Read gives the text as the player sees it, without the colour tags that text() returns
    // above.
    EXPECT_EQ(Read(Path("ReferralCodeConfirm/EggText")), "YOU'VE FOUND A GATEAR EGG!");
    EXPECT_FALSE(UI::Find<engine::Image>(Path("ReferralCodeConfirm/EggImage")).sprite().empty());
    ASSERT_TRUE(engine().RunUntil([] { return !ErrorPopupText().empty(); }, 3000))
        << "the eggs refresh's error";
    // At least one, since the test does not fix how often the panel may refresh.
    EXPECT_GE(CountSent("/matches/eggs/"), 1);
    CloseErrorPopups();
    ASSERT_TRUE(UI::Click(Path("ReferralCodeConfirm/CloseButton")));
    EXPECT_EQ(Opened(), P::SelectFirstAlien);
    EXPECT_TRUE(UI::TryFindObject(Path("ReferralCodeConfirm"))) << "the panel stays for a later show";
}

TEST_F(OnboardingPanelsTest, TheFirstAlienIsOneOfTheStartersAndItsSaveMarksTheAccountOnboarded) {
    OpenAtUsername();
    _server.Script("GET", "/matches/aliens/onboarding/", Reply(200, STARTERS));
    Screen()->OpenPanel(P::SelectFirstAlien);
    auto& panel = UI::Find<SetFirstAlienPanel>(Path("SelectFirstAlien"));
    // The second slot is the last one to get a starter, so its icon shows that the list has been
    // laid out.
    ASSERT_TRUE(engine().RunUntil(
        [] { return !UI::Find<engine::Image>(Path("SelectFirstAlien/Alien1")).sprite().empty(); }, 3000));
    // The icon's name is built from the starter's name in lower case behind a fixed prefix.
    EXPECT_EQ(UI::Find<engine::Image>(Path("SelectFirstAlien/Alien0")).sprite(), "alien_icon_gatear");
    EXPECT_EQ(UI::Find<engine::Image>(Path("SelectFirstAlien/Alien2")).sprite(), "")
        << "two starters, three slots";

    // Nothing chosen, or a slot without a starter: nothing changes and nothing is sent.
    Continue("SelectFirstAlien");
    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/Alien2")));
    // With slots 0 to 2, the values 3 and -1 lie just outside at either end. Slot 2, clicked
    // before, is in range but has no starter behind it.
    panel.SetFirstAlien(3);
    panel.SetFirstAlien(-1);
    // Empty is the sign for no choice, and the continue button sends nothing while it holds.
    EXPECT_EQ(panel.SelectedFirstAlien(), "");
    EXPECT_EQ(CountSent("/matches/aliens/onboarding/save/"), 0);

    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/Alien0")));
    EXPECT_EQ(panel.SelectedFirstAlien(), "gatear");
    EXPECT_EQ(Read(Path("SelectFirstAlien/Name")), "Gatear");

    // A refusal shows in the Error popup and keeps the player on the panel.
    _server.Script("POST", "/matches/aliens/onboarding/save/",
                   Reply(400, R"({"non_field_errors":["That alien is not a starter alien."]})"));
    Continue("SelectFirstAlien");
    EXPECT_NE(ErrorPopupText().find("[OnboardingService] SetFirstAlien"), std::string::npos) << UI::Dump();
    EXPECT_EQ(Opened(), P::SelectFirstAlien);
    EXPECT_TRUE(UI::Find<engine::Button>(Path("SelectFirstAlien/ContinueButton")).enabled());
    // Compared with true, not with false, so a stored record that has no such flag passes as well.
    EXPECT_NE(PlayerOnboardData::LoadPlayerOnboardData().Onboarded(), std::optional<bool>(true));
}

TEST_F(OnboardingPanelsTest, AFailedStarterListShowsItsErrorAndLoadsAgain) {
    OpenAtUsername();
    _server.Script("GET", "/matches/aliens/onboarding/", Reply(503, "{}"));
    Screen()->OpenPanel(P::SelectFirstAlien);
    ASSERT_TRUE(engine().RunUntil([] { return !ErrorPopupText().empty(); }, 3000));
    EXPECT_NE(ErrorPopupText().find("[OnboardingService] GetOnboardingAliens"), std::string::npos);
    // Without a list the slot has no starter behind it, so the tap must leave the choice empty.
    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/Alien0")));
    auto& panel = UI::Find<SetFirstAlienPanel>(Path("SelectFirstAlien"));
    EXPECT_EQ(panel.SelectedFirstAlien(), "");
    CloseErrorPopups();
    // Taken after the failed load, so the checks below count just the loads that follow.
    const int loads = CountSent("/matches/aliens/onboarding/");

    // The continue button asks for the list again (and moves nothing on).
    Continue("SelectFirstAlien");
    // The popup was closed before the press, so a text here belongs to the second failure.
    ASSERT_TRUE(engine().RunUntil([&] { return !ErrorPopupText().empty(); }, 3000));
    EXPECT_EQ(CountSent("/matches/aliens/onboarding/"), loads + 1);
    CloseErrorPopups();

    // Shown again once the server answers: the starters to choose from.
    _server.Script("GET", "/matches/aliens/onboarding/", Reply(200, STARTERS));
    // The list is asked for when its panel shows, so the test leaves the panel and returns to set
    // off a new load.
    Screen()->OpenPanel(P::ReferralCode);
    Screen()->OpenPanel(P::SelectFirstAlien);
    ASSERT_TRUE(engine().RunUntil(
        [] { return !UI::Find<engine::Image>(Path("SelectFirstAlien/Alien0")).sprite().empty(); }, 3000));
    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/Alien0")));
    EXPECT_EQ(panel.SelectedFirstAlien(), "gatear");
    // Once there, the list is not asked for again.
    Screen()->OpenPanel(P::ReferralCode);
    Screen()->OpenPanel(P::SelectFirstAlien);
    engine().RunFrames(5);
    // Two more loads: the press of the continue button and the first return to the panel, which
    // succeeded. The second return adds none.
    EXPECT_EQ(CountSent("/matches/aliens/onboarding/"), loads + 2);
}

}  // namespace
}  // namespace vxc::testing
