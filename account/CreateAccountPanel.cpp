/*
 * Checks the sign-up form, asks the server to mail a registration code, and stores the e-mail and
 * password for the step that follows. Build makes the widgets and wires the buttons; the continue
 * button hands the panel to the AuthScreen. AreConditionsMet settles the local checks and passes
 * on to CheckServerAuth, whose callbacks lead to OnSuccess or OnError while its task yields the
 * verdict. ErrorText turns an error body into the line shown to the user.
 */
#include "account/CreateAccountPanel.h"

#include <fmt/format.h>

#include <memory>

#include "account/AuthScreen.h"
#include "client/api/APIManager.h"
#include "client/records/CreateAccountErrorResponse.h"
#include "core/assets/VXCSettings.h"
#include "core/common/Helpers.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Build appends this straight to the domain, hence the leading slash.
constexpr char TERMS_PATH[] = "/terms-and-conditions/";

}  // namespace

void CreateAccountPanel::SetWidgets(const Widgets& widgets) {
    _emailField = widgets.Email;
    _passwordField = widgets.Password;
    _repeatPasswordField = widgets.RepeatPassword;
    _infoField = widgets.Info;
    _rewardsToggle = widgets.RewardsToggle;
    _toggleBackground = widgets.ToggleBackground;
    _obtainButton = widgets.ObtainButton;
    _buttonGraphic = widgets.ButtonGraphic;
}

// Only stores the colours. ChangeLabelColor applies them, so a call made after Start shows at the
// next change of the toggle.
void CreateAccountPanel::SetColors(engine::Color toggleBackground, engine::Color defaultColor,
                                   engine::Color disabledButton) {
    _toggleBackgroundColor = toggleBackground;
    _defaultColor = defaultColor;
    _disabledButtonColor = disabledButton;
}

// Build sets the toggle without notifying and before subscribing, so this call is what brings the
// colours and the obtain button in line with its first state.
void CreateAccountPanel::Start() { ChangeLabelColor(); }

void CreateAccountPanel::ShowInfo(const std::string& text) {
    if (engine::Text* info = _infoField.Get()) info->SetText(text);
}

// Not a coroutine itself: a local failure returns a task that is already complete, and a valid
// form returns the server check's task directly. The order decides the message: "abc" repeated as
// "abd" shows the length error, because the mismatch is tested later.
engine::Task<bool> CreateAccountPanel::AreConditionsMet() {
    const std::string email = _emailField ? _emailField->text() : "";
    const std::string password = _passwordField ? _passwordField->text() : "";
    const std::string repeated = _repeatPasswordField ? _repeatPasswordField->text() : "";
    const char* failure = nullptr;
    if (email.empty() || password.empty() || repeated.empty()) {
        failure = ERROR_FILL_IN_ALL_FIELDS;
    } else if (!Helpers::IsValidEmail(email)) {
        failure = ERROR_INVALID_EMAIL;
    } else if (engine::InputField::CharacterCount(password) < MIN_PASSWORD_LENGTH) {
        failure = ERROR_MIN_CHARS;
    } else if (password != repeated) {
        failure = ERROR_NOT_MATCHING;
    }
    if (failure) {
        ShowInfo(failure);
        return engine::Task<bool>::FromResult(false);
    }
    return CheckServerAuth();
}

engine::Task<bool> CreateAccountPanel::CheckServerAuth() {
    const engine::LifetimeToken lifetime = Lifetime();
    // The callbacks look the panel up through this ref when they run, since the reply can arrive
    // after the panel is gone.
    engine::Ref<CreateAccountPanel> self(*this);
    // Shared with the callbacks: whether the reply was the server's refusal.
    auto refused = std::make_shared<bool>(false);
    std::function<void(const std::string&)> onSuccess = [self, refused](const std::string& reply) {
        CreateAccountPanel* panel = self.Get();
        if (!panel) return;
        // A raw-text reply carries its failure kind: an error body is no sent code.
        if (BaseService::CurrentFailureKind() != FailureKind::None) {
            *refused = true;
            // An error body takes the same path as a failed request, so ErrorText reads both.
            panel->OnError(reply);
            return;
        }
        panel->OnSuccess();
    };
    APIManager::OnError onError = [self, refused](const std::string& errorMessage) {
        *refused = true;
        if (CreateAccountPanel* panel = self.Get()) panel->OnError(errorMessage);
    };
    engine::Task<std::optional<std::string>> request =
        APIManager::RegisterUserRequest(_emailField ? _emailField->text() : "", onSuccess, onError);
    std::optional<std::string> reply = co_await request.BoundTo(lifetime);
    // Stored before the verdict, so Response() also gives the body of a refusal; it is empty when
    // no reply came.
    _response = reply;
    // Both parts are needed: an error body is still a reply, so has_value() alone would let a
    // refusal move on. The callback must have set the flag by the time the await resumes.
    co_return reply.has_value() && !*refused;
}

// Called from the success callback once the failure kind is known to be None, so a refused address
// never replaces the stored one. A missing field is stored as empty text.
void CreateAccountPanel::OnSuccess() {
    PlayerOnboardData::SaveEmailData(PlayerEmail{_emailField ? _emailField->text() : ""});
    PlayerOnboardData::SavePasswordData(PlayerPassword{_passwordField ? _passwordField->text() : ""});
}

void CreateAccountPanel::OnError(const std::string& errorMessage) {
    ShowInfo(ErrorText(errorMessage));
    SetContinueBtn(true);
}

// Branches that find a message return it at once; the others put a reason in `failure` and fall
// through to the log and the general error. For example, an object whose "non_field_errors" is
// ["A","B"] gives A, the array ["A","B"] gives A too, the number 42 gives ERROR_UNKNOWN, and [] is
// logged as "an empty list" and gives ERROR_REGISTER_ERROR.
std::string CreateAccountPanel::ErrorText(const std::string& text, const std::string& logFormat) {
    std::string failure;
    const auto parsed = platform::json::Parse(text);
    if (parsed.Failed() || !parsed.HasValue()) {
        // Parsing can end without a value in two ways, with an error or with nothing read, and
        // only the first has an error text to log.
        failure = parsed.Failed() ? parsed.Error() : "the error text is empty";
    } else if (parsed.Value().is_object()) {
        auto record = platform::json::ReadJson<CreateAccountErrorResponse>(parsed.Value());
        if (record.Failed()) {
            failure = record.Error();
        } else if (!record.HasValue() || record.Value().NonFieldErrors.empty()) {
            failure = "no non_field_errors";
        } else {
            // The emptiness test above must come first, since front() on an empty vector is
            // undefined.
            return record.Value().NonFieldErrors.front();
        }
    } else if (parsed.Value().is_array()) {
        const auto& list = parsed.Value();
        if (list.empty()) {
            failure = "an empty list";
        } else {
            // An element that is not a string is written out as JSON text, so [5] shows 5.
            return list.front().is_string() ? list.front().get<std::string>()
                                            : platform::json::Dump(list.front());
        }
    } else {
        return ERROR_UNKNOWN;
    }
    // fmt::runtime is needed because the format arrives as a parameter and cannot be checked at
    // compile time. A malformed one throws here; "{0}" receives the reason.
    engine::Debug::Log(fmt::format(fmt::runtime(logFormat), failure));
    return ERROR_REGISTER_ERROR;
}

void CreateAccountPanel::ChangeLabelColor() {
    // A missing toggle counts as off: the obtain button is hidden and the graphic takes the
    // disabled colour.
    const bool on = _rewardsToggle && _rewardsToggle->isOn();
    if (engine::Image* background = _toggleBackground.Get())
        background->SetColor(on ? _toggleBackgroundColor : _defaultColor);
    if (engine::Button* obtain = _obtainButton.Get()) obtain->gameObject().SetActive(on);
    if (engine::Image* graphic = _buttonGraphic.Get())
        graphic->SetColor(on ? engine::Color::White() : _disabledButtonColor);
}

void CreateAccountPanel::OpenTC() {
    // The address stays empty when Build could not read the domain; the terms button then does
    // nothing.
    if (!_termsConditionsURL.empty()) engine::Application::OpenURL(_termsConditionsURL);
}

void CreateAccountPanel::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& panel = object.AddComponent<CreateAccountPanel>();
    engine::Ref<CreateAccountPanel> self(panel);
    engine::Ref<AuthScreen> target(screen);
    auto field = [&object](const char* name, bool password) -> engine::InputField& {
        auto& input = engine::GameObject::Create(name, &object, true).AddComponent<engine::InputField>();
        if (password) input.SetContentType(engine::InputContentType::Password);
        return input;
    };
    Widgets widgets;
    widgets.Email = &field("Email", false);
    widgets.Password = &field("Password", true);
    widgets.RepeatPassword = &field("RepeatPassword", true);
    widgets.Info = &ScreenTemplates::AddText(object, "Info");
    auto& toggleObject = engine::GameObject::Create("RewardsToggle", &object, true);
    widgets.RewardsToggle = &toggleObject.AddComponent<engine::Toggle>();
    widgets.RewardsToggle->SetIsOnWithoutNotify(true);
    widgets.RewardsToggle->onValueChanged.Subscribe([self](bool) {
        if (self) self->ChangeLabelColor();
    });
    widgets.ToggleBackground = &ScreenTemplates::AddImage(toggleObject, "Background");
    ScreenTemplates::AddText(toggleObject, "Label", "OBTAIN REWARDS");
    widgets.ButtonGraphic = &ScreenTemplates::AddImage(object, "RewardsGraphic");
    widgets.ObtainButton = &ScreenTemplates::AddButton(object, "ObtainButton", "OBTAIN", [] {});
    panel.SetWidgets(widgets);
    panel.SetColors(engine::Color(0.18f, 0.8f, 0.44f), engine::Color(0.35f, 0.35f, 0.35f),
                    engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
    // A failure to read the domain costs only the terms link. Without this catch, the exception
    // would leave Build before the terms, continue, login and back buttons are added.
    try {
        panel.SetTermsConditionsURL(VXCSettings::Load().GetCurrentDomain() + TERMS_PATH);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[CreateAccountPanel] Build: no web domain: ") + error.what());
    }
    ScreenTemplates::AddButton(object, "TermsButton", "TERMS AND CONDITIONS", [self] {
        if (self) self->OpenTC();
    });
    // Both refs are tested because the handler needs the screen to act and the panel as its
    // argument. The task is dropped, as a press handler has nothing to wait for.
    auto& next = ScreenTemplates::AddButton(object, "ContinueButton", "CONTINUE", [target, self] {
        if (target && self) engine::DropResult(target->OnClick_MoveToSetVerificationCode(self.Get()));
    });
    panel.SetContinueButton(&next);
    ScreenTemplates::AddButton(object, "LoginButton", "I HAVE AN ACCOUNT", [target] {
        if (target) target->OnClick_LoginWithEmail();
    });
    ScreenTemplates::AddButton(object, "BackButton", "BACK", [target] {
        if (target) target->OnClick_LoginOptions();
    });
}

}  // namespace vxc
