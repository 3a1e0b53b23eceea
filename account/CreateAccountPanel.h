#pragma once
// CreateAccountPanel: the account-creation panel. Its checks, first failure wins and shows in the
// info line: all three fields filled ("FILL IN ALL FIELDS"), a real e-mail address ("USE REAL
// EMAIL ADDRESS"), a password of 8 characters or more ("MIN 8 CHARS"; length alone), the repeated
// password equal ("PASSWORDS ARE NOT MATCHING"). Then it asks the server to mail a registration
// code for the e-mail. Only a successful reply moves on: it keeps the e-mail (preference "Email")
// and the password (the protected store only) for the registration with the code. An error reply
// (any status of 400 or above, whatever its body) or a failed request shows its error and keeps
// the panel (ErrorText gives the table).
// The rewards toggle shows the obtain button and colours its background and graphic.
//
// Widgets under the panel: "Email", "Password", "RepeatPassword" (input fields), "Info",
// "RewardsToggle" (with "Background"), "RewardsGraphic", "ObtainButton", "TermsButton",
// "ContinueButton", "LoginButton", "BackButton".

#include <optional>
#include <string>

#include "account/AuthCondition.h"
#include "core/common/IAPICallback.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace vxc {

class AuthScreen;

class CreateAccountPanel : public AuthCondition, public IAPICallback {
public:
    static constexpr char ERROR_REGISTER_ERROR[] =
        "Unable to register user. Please refresh the page to try again";
    static constexpr char ERROR_FILL_IN_ALL_FIELDS[] = "FILL IN ALL FIELDS";
    static constexpr char ERROR_INVALID_EMAIL[] = "USE REAL EMAIL ADDRESS";
    static constexpr char ERROR_MIN_CHARS[] = "MIN 8 CHARS";
    static constexpr char ERROR_NOT_MATCHING[] = "PASSWORDS ARE NOT MATCHING";
    static constexpr char ERROR_UNKNOWN[] = "Unknown error occurred.";
    static constexpr char LOG_EXCEPTION[] = "[CreateAccountPanel] exception is: {0}";
    static constexpr int MIN_PASSWORD_LENGTH = 8;

    struct Widgets {
        engine::InputField* Email = nullptr;
        engine::InputField* Password = nullptr;
        engine::InputField* RepeatPassword = nullptr;
        engine::Text* Info = nullptr;
        engine::Toggle* RewardsToggle = nullptr;
        engine::Image* ToggleBackground = nullptr;
        engine::Button* ObtainButton = nullptr;
        engine::Image* ButtonGraphic = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetColors(engine::Color toggleBackground, engine::Color defaultColor, engine::Color disabledButton);
    void SetTermsConditionsURL(std::string url) { _termsConditionsURL = std::move(url); }

    engine::Task<bool> AreConditionsMet() override;
    engine::Task<bool> CheckServerAuth() override;
    void OnSuccess() override;
    void OnError(const std::string& errorMessage) override;
    void ChangeLabelColor();
    void OpenTC();

    // The reply text of the last registration-code request.
    const std::optional<std::string>& Response() const { return _response; }

    // What an error text of a registration request shows: the first "non_field_errors" entry of
    // an object, the first element of an array, "Unknown error occurred." for another JSON
    // value; ERROR_REGISTER_ERROR for a text that is not JSON or holds no message (logged with
    // `logPrefix`, never with the text's secrets: the text is the server's).
    static std::string ErrorText(const std::string& text, const std::string& logFormat = LOG_EXCEPTION);

    // Builds the panel's widgets and component on the sign-in screen's panel object.
    static void Build(engine::GameObject& panel, AuthScreen& screen);

protected:
    void Start() override;

private:
    void ShowInfo(const std::string& text);

    engine::Ref<engine::InputField> _emailField;
    engine::Ref<engine::InputField> _passwordField;
    engine::Ref<engine::InputField> _repeatPasswordField;
    engine::Ref<engine::Text> _infoField;
    engine::Ref<engine::Toggle> _rewardsToggle;
    engine::Ref<engine::Image> _toggleBackground;
    engine::Ref<engine::Button> _obtainButton;
    engine::Ref<engine::Image> _buttonGraphic;
    engine::Color _toggleBackgroundColor{};
    engine::Color _defaultColor{};
    engine::Color _disabledButtonColor{};
    std::string _termsConditionsURL;
    std::optional<std::string> _response;
};

}  // namespace vxc
