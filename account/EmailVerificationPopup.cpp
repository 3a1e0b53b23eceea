/*
 * Builds the e-mail verification popup from code and moves the player between its pages. The
 * template builder creates both pages, wires their buttons through Refs and hands the widgets to
 * SetSubPages, SetWidgets and SetScreens, which fix the indexes the rest of the code relies on.
 * Init must come after SetScreens, since it hooks the done button and shows the options page. The
 * last tap reaches OnDoneVerification, which updates the stored record, closes the popup and runs
 * the caller's action.
 */
#include "account/EmailVerificationPopup.h"

#include "account/EmailCodeCooldown.h"
#include "account/EmailVerCodeController.h"
#include "account/EmailVerifyOptionsScreen.h"
#include "account/EmailVerifyUserInputScreen.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/InputField.h"

namespace vxc {

void EmailVerificationPopup::SetScreens(std::vector<EmailVerificationScreen*> screens,
                                        engine::Button* verificationCompletedButton) {
    // The order given here is the index ShowScreen uses, so the options page must come first.
    _emailVerificationScreens.clear();
    for (EmailVerificationScreen* screen : screens) _emailVerificationScreens.emplace_back(screen);
    _verificationCompletedButton = verificationCompletedButton;
}

void EmailVerificationPopup::Init(std::function<void()> action) {
    if (engine::Button* done = _verificationCompletedButton.Get()) {
        // Dropping the earlier subscription lets a second Init replace the action; otherwise one
        // tap would call two handlers and the older action could win.
        done->onClick.Unsubscribe(_done);
        engine::Ref<EmailVerificationPopup> self(*this);
        _done = done->onClick.Subscribe([self, action] {
            if (EmailVerificationPopup* popup = self.Get()) popup->OnDoneVerification(action);
        });
    }
    ShowScreen(EmailVerificationScreenType::Options);
}

void EmailVerificationPopup::ShowScreen(EmailVerificationScreenType type) {
    // Any type other than Options maps to 1. With fewer pages than that, the bounds check below
    // leaves them all hidden.
    const std::size_t shown = type == EmailVerificationScreenType::Options ? 0 : 1;
    for (const auto& screen : _emailVerificationScreens)
        if (screen) screen->gameObject().SetActive(false);
    if (shown < _emailVerificationScreens.size()) {
        if (EmailVerificationScreen* screen = _emailVerificationScreens[shown].Get()) {
            // Activated first, then InitScreen puts the page back on its first sub-page, whichever
            // one was open before.
            screen->gameObject().SetActive(true);
            screen->InitScreen();
        }
    }
}

void EmailVerificationPopup::OnDoneVerification(const std::function<void()>& action) {
    // Once: the popup goes with the first tap, and the action runs after it has.
    if (_doneVerification) return;
    // Set before the work below, so a second call made while the popup is closing returns at the
    // check above.
    _doneVerification = true;
    // The action is a reference into the click handler's capture, which can go away with the
    // button in Close; the copy keeps it callable afterwards.
    const std::function<void()> next = action;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage && storage->PlayerData) {
        if (const std::shared_ptr<PlayerOnboardData> account = storage->PlayerData->GetPlayerOnboardData()) {
            const PlayerOnboardData& a = *account;
            // The literal true is the verified flag; the other values are read from the same
            // record and handed back unchanged. Without storage or a record this step is skipped,
            // yet the popup still closes and the action still runs.
            account->UpdateData(
                a.UID(), a.Name(), a.Onboarded(), true, a.CanApplyReferrer(), a.SeasonPassActive(),
                a.IsUltimate(), a.Coins(), a.IsBanned(), a.CustomBanMessage(), a.BannedUntil(), a.Timestamp(),
                a.HasAvailableShopItem(), a.AvailableReward, std::nullopt, std::nullopt, std::nullopt);
        }
    }
    Close();
    if (next) next();
}

void EmailVerificationPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<EmailVerificationPopup>();
        root.AddComponent<EmailVerificationPopupPrompt>().SetPopup(&popup);
        engine::Ref<EmailVerificationPopup> target(popup);

        auto& optionsObject = engine::GameObject::Create("OptionsScreen", &root, true);
        auto& options = optionsObject.AddComponent<EmailVerifyOptionsScreen>();
        engine::Ref<EmailVerifyOptionsScreen> optionsRef(options);
        auto& choice = engine::GameObject::Create("Choice", &optionsObject, true);
        auto& send = ScreenTemplates::AddButton(
            choice, "SendEmailButton", EmailVerifyOptionsScreen::SEND_VERIFICATION_TEXT, [optionsRef] {
                if (optionsRef) optionsRef->OnClick_GoToSendVerificationEmail();
            });
        ScreenTemplates::AddButton(choice, "UseCodeButton", "I HAVE A CODE", [target] {
            if (target) target->OnClick_ShowUserInputScreen();
        });
        auto& sendPage = engine::GameObject::Create("SendPage", &optionsObject, true);
        auto& userEmail = ScreenTemplates::AddText(sendPage, "UserEmail");

        auto& inputObject = engine::GameObject::Create("UserInputScreen", &root, true);
        auto& input = inputObject.AddComponent<EmailVerifyUserInputScreen>();
        engine::Ref<EmailVerifyUserInputScreen> inputRef(input);
        auto& info = ScreenTemplates::AddText(inputObject, "Info");
        auto& change = engine::GameObject::Create("ChangeEmail", &inputObject, true);
        auto& email = engine::GameObject::Create("Email", &change, true).AddComponent<engine::InputField>();
        auto& password =
            engine::GameObject::Create("Password", &change, true).AddComponent<engine::InputField>();
        password.SetContentType(engine::InputContentType::Password);
        // True takes the address typed in the field above; the send page passes false and uses the
        // stored one.
        auto& next = ScreenTemplates::AddButton(change, "ContinueButton", "CONTINUE", [inputRef] {
            if (inputRef) engine::DropResult(inputRef->OnClick_GoToCheckMailbox(true));
        });
        auto& mailbox = engine::GameObject::Create("CheckMailbox", &inputObject, true);
        auto& code = engine::GameObject::Create("Code", &mailbox, true).AddComponent<engine::InputField>();
        ScreenTemplates::AddButton(mailbox, "VerifyButton", "VERIFY", [inputRef] {
            if (inputRef) engine::DropResult(inputRef->OnClick_GoToEmailVerification());
        });
        auto& resend = ScreenTemplates::AddButton(
            mailbox, "ResendButton", EmailCodeCooldown::RESEND_CODE_TEXT, [inputRef] {
                if (inputRef) engine::DropResult(inputRef->OnClick_ResendVerificationCode());
            });
        resend.gameObject().AddComponent<EmailVerCodeController>().SetWidgets(
            resend.gameObject().GetChild(0).GetComponent<engine::Text>(), &resend);
        auto& doneObject = engine::GameObject::Create("Done", &inputObject, true);
        // The click handler is empty because Init subscribes the real one, once the action is
        // known.
        auto& done = ScreenTemplates::AddButton(doneObject, "DoneButton", "DONE", [] {});

        // The send page asks for a code for the stored e-mail, then shows the input page's code step.
        ScreenTemplates::AddButton(sendPage, "SendButton", "SEND", [target, inputRef] {
            if (!target || !inputRef) return;
            // The page switch resets the input page to sub-page 0, so it has to come before the
            // request: the other way round it could undo the step to the code page. If the request
            // fails, the player stays on sub-page 0.
            target->OnClick_ShowUserInputScreen();
            engine::DropResult(inputRef->OnClick_GoToCheckMailbox(false));
        });
        ScreenTemplates::AddButton(sendPage, "BackButton", "BACK", [optionsRef] {
            if (optionsRef) optionsRef->OnClick_GoToOptions();
        });

        options.SetSubPages({&choice, &sendPage});
        options.SetWidgets(&userEmail, {send.gameObject().GetChild(0).GetComponent<engine::Text>()});
        // ShowSubPage(1) after a code request must land on the mailbox and ShowSubPage(2) after a
        // verified code on the done page, so this order must not change.
        input.SetSubPages({&change, &mailbox, &doneObject});
        input.SetWidgets(&email, &password, &code, &info, &resend,
                         resend.gameObject().GetChild(0).GetComponent<engine::Text>(), &next);
        popup.SetScreens({&options, &input}, &done);
        return root;
    });
}

}  // namespace vxc
