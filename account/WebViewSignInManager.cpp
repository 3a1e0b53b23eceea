/*
 * Brings two sign-in routes to one shared outcome. Page events of the web view go through TryLogIn
 * and ConstructedUri to HandleTelegramLogIn, while deep links go through OnDeepLinkActivated to
 * SignInWithTwitter. A route sets _isBusy before it posts, so one sign-in runs at a time, and the
 * flag must be released on each way out: OnGetEverythingSuccess and OnSignInError do that. Init
 * has to run first, because it fills the domains and the scheme that addresses are checked
 * against. Request callbacks hold an engine::Ref, as a reply may arrive after the manager has
 * gone.
 */
#include "account/WebViewSignInManager.h"

#include <cctype>
#include <exception>
#include <utility>

#include "client/api/APIManager.h"
#include "core/assets/VXCSettings.h"
#include "core/bridge/WebSignInHooks.h"
#include "core/common/GlobalConstants.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Screen.h"
#include "platform/json/JsonText.h"

namespace vxc {
namespace {

using Auth = GlobalConstants::AuthSettings;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A case-sensitive match anywhere in the text, so it only sorts addresses; the origin check in
// ConstructedUri decides whether one counts.
bool Contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

}  // namespace

// The hooks look the manager up on each call and capture nothing, so they can be installed before
// a manager exists and installed again by Init.
void WebViewSignInManager::InstallHooks() {
    WebSignInHooks::IsBusy = [] {
        const WebViewSignInManager* manager = Exist() ? Instance() : nullptr;
        return manager != nullptr && manager->IsBusy();
    };
    WebSignInHooks::LoadTelegramRedirectUrl = [](const std::string& url) {
        if (WebViewSignInManager* manager = Instance()) manager->LoadTelegramRedirectUrl(url);
    };
}

void WebViewSignInManager::Init() {
    InstallHooks();
    // The id is kept for OnDestroy, and the handler checks its Ref on each link, so a late call
    // finds no manager and does nothing.
    _deepLinkSubscription = engine::Application::DeepLinkActivated().Subscribe(
        [self = engine::Ref<WebViewSignInManager>(*this)](const std::string& url) {
            if (WebViewSignInManager* manager = self.Get()) manager->OnDeepLinkActivated(url);
        });
    // A failed load is logged and Init goes on with the members still empty; an empty scheme makes
    // OnDeepLinkActivated turn down each link.
    try {
        const VXCSettings settings = VXCSettings::Load();
        _authorizedDomain = settings.GetCurrentDomain();
        _telegramDomain = settings.GetDomainByEnvironment(VXCSettings::Environment::Production);
        // Kept as the scheme alone, in lower case, as SignInAddress gives it.
        _deepLinkSchema = settings.DeepLinkSchema();
        if (const auto end = _deepLinkSchema.find("://"); end != std::string::npos)
            _deepLinkSchema.resize(end);
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        for (char& c : _deepLinkSchema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string(LOG_NO_SETTINGS) + error.what());
    }
    // A cold start from a deep link signs in as soon as the manager is set up.
    const std::string launch = engine::Application::AbsoluteURL();
    // Must follow the settings block, as the link is compared with _deepLinkSchema.
    if (!launch.empty()) OnDeepLinkActivated(launch);
}

// The view goes before the base clean-up, since its page callbacks capture this directly.
void WebViewSignInManager::OnDestroy() {
    engine::Application::DeepLinkActivated().Unsubscribe(_deepLinkSubscription);
    _deepLinkSubscription = 0;
    DestroyPreviousWebView();
    SceneSingleton::OnDestroy();
}

void WebViewSignInManager::LoadUrl(const std::string& url) {
    if (_isBusy) return;
    DestroyPreviousWebView();
    AddNewWebView();
    LoadUrlAndShowWebView(url);
}

// An existing view is kept, so LoadUrl destroys the old one first to get a fresh one. The frame
// takes the screen size of this moment.
void WebViewSignInManager::AddNewWebView() {
    if (_webView) return;
    _webView = std::make_unique<platform::webview::WebView>();
    _webView->SetFrame({0, 0, engine::Screen::Width(), engine::Screen::Height()});
    _webView->SetOnPageFinished(
        [this](int statusCode, const std::string& url) { OnPageFinished(statusCode, url); });
    _webView->SetOnPageStarted([this](const std::string& url) { OnPageStarted(url); });
}

void WebViewSignInManager::LoadUrlAndShowWebView(const std::string& url) {
    if (!_webView || url.empty()) return;
    _webView->Load(url);
    _webView->Show(SHOW_SECONDS);
}

// The callbacks are cleared before the view is freed, so that tearing it down cannot call back
// into the manager.
void WebViewSignInManager::DestroyPreviousWebView() {
    if (!_webView) return;
    _webView->SetOnPageStarted(nullptr);
    _webView->SetOnPageFinished(nullptr);
    _webView.reset();
}

void WebViewSignInManager::StopWebView() {
    if (_webView) _webView->Stop();
}

// Hides the view but keeps the object, which lives until the next LoadUrl or OnDestroy. Without a
// view, as after a cold start from a deep link, nothing happens.
void WebViewSignInManager::CloseWebView() {
    StopWebView();
    if (_webView) _webView->Hide(SHOW_SECONDS);
}

void WebViewSignInManager::OnPageStarted(const std::string& url) {
    if (!url.empty()) TryLogIn(url);
}

// The status is ignored because the result travels in the address, not in the page's content.
void WebViewSignInManager::OnPageFinished(int /*statusCode*/, const std::string& url) {
    if (!url.empty()) TryLogIn(url);
}

void WebViewSignInManager::TryLogIn(const std::string& url) {
    const std::optional<SignInAddress> address = ConstructedUri(url);
    // ConstructedUri also returns addresses that are no callback at all, so the path has to be
    // tested again here.
    if (address && Contains(address->Path(), Auth::TELEGRAM_CALLBACK)) HandleTelegramLogIn(*address);
}

// Returns nothing for an address that cannot be parsed or a callback on a foreign origin; ordinary
// pages pass without an origin check. The Telegram word is tested first, so a path holding both
// words is held to _telegramDomain.
std::optional<SignInAddress> WebViewSignInManager::ConstructedUri(const std::string& url) const {
    std::optional<SignInAddress> address = SignInAddress::Parse(url);
    if (!address) return std::nullopt;
    const std::string* domain = nullptr;
    if (Contains(address->Path(), Auth::TELEGRAM_CALLBACK)) {
        domain = &_telegramDomain;
    } else if (Contains(address->Path(), Auth::TWITTER_CALLBACK)) {
        domain = &_authorizedDomain;
    }
    if (domain == nullptr) return address;
    // A callback page counts only on the game's own origin; an unset domain admits none.
    const std::optional<SignInAddress> trusted = SignInAddress::TrustedOrigin(*domain);
    if (!trusted || !trusted->IsSameOrigin(*address)) return std::nullopt;
    return address;
}

void WebViewSignInManager::HandleTelegramLogIn(const SignInAddress& address) {
    // The page's start and finish lead to one request.
    if (_isBusy) return;
    const std::string& fragment = address.Fragment();
    const std::string_view key = Auth::TELEGRAM_AUTH_RESULT_KEY;
    if (fragment.empty() || !fragment.starts_with(key)) return;
    // What follows the key is the Base64 text. Each decoding step that fails returns before
    // _isBusy is set, so the player can carry on in the open page.
    const std::optional<std::string> json = SignInAddress::DecodeBase64String(fragment.substr(key.size()));
    if (!json) return;
    std::string queryString = SignInAddress::ConvertJsonToQueryString(*json);
    if (queryString.empty()) return;

    // Set before the post, so that an outcome delivered during the call clears the flag and is not
    // overwritten afterwards.
    _isBusy = true;
    StopWebView();
    engine::Ref<WebViewSignInManager> self(*this);
    try {
        engine::DropResult(APIManager::LoginUserWithTelegram(
            std::move(queryString),
            [self](const std::shared_ptr<PlayerOnboardData>&) {
                if (WebViewSignInManager* manager = self.Get()) manager->OnSignInSuccess();
            },
            [self](const std::string& error) {
                if (WebViewSignInManager* manager = self.Get()) manager->OnSignInError(error);
            }));
    } catch (const std::exception& error) {
        // A request that throws at its start takes the same way as a refusal; otherwise _isBusy
        // would stay set and block later sign-ins.
        OnSignInError(error.what());
    }
}

void WebViewSignInManager::HandleTwitterLogIn(const SignInAddress& address) {
    const auto parameters = SignInAddress::ParseQueryString("?" + address.Query().value_or(""));
    auto token = parameters.find(Auth::TWITTER_AUTH_TOKEN_KEY);
    auto verifier = parameters.find(Auth::TWITTER_AUTH_VERIFIER_KEY);
    if (token == parameters.end() || verifier == parameters.end()) return;
    std::string tokenText = Trimmed(token->second);
    std::string verifierText = Trimmed(verifier->second);
    if (tokenText.empty() || verifierText.empty() || _isBusy) return;
    _isBusy = true;
    StopWebView();
    SignInWithTwitter(std::move(tokenText), std::move(verifierText));
}

// The address is recorded and the old parameters dropped before any check, so a link that is
// turned down cannot leave an earlier link's tokens behind.
void WebViewSignInManager::OnDeepLinkActivated(const std::string& url) {
    _deepLinkURL = url;
    _parameters.clear();
    const std::optional<SignInAddress> address = SignInAddress::Parse(url);
    // Only the app's own link: its scheme and host exactly, never a word somewhere in the text.
    if (!address || _deepLinkSchema.empty() || address->Scheme() != _deepLinkSchema ||
        address->Host() != GlobalConstants::ApplicationDeepLinkSettings::DEEP_LINK_NAME || address->Port())
        return;
    for (auto& [key, value] : SignInAddress::ParseQueryString("?" + address->Query().value_or("")))
        _parameters[key] = value;
    // Both keys are required; one alone starts nothing. While a sign-in runs, the parameters are
    // still replaced but no second request is posted.
    const bool valid = _parameters.count(Auth::TWITTER_AUTH_TOKEN_KEY) > 0 &&
                       _parameters.count(Auth::TWITTER_AUTH_VERIFIER_KEY) > 0;
    if (valid && !_isBusy) {
        _isBusy = true;
        TwitterSignInWithDeepLinkData();
    }
}

// Expects the caller to have set _isBusy, which is why the early return has to release it.
void WebViewSignInManager::TwitterSignInWithDeepLinkData() {
    auto token = _parameters.find(Auth::TWITTER_AUTH_TOKEN_KEY);
    auto verifier = _parameters.find(Auth::TWITTER_AUTH_VERIFIER_KEY);
    if (token == _parameters.end() || verifier == _parameters.end()) {
        _isBusy = false;
        return;
    }
    SignInWithTwitter(token->second, verifier->second);
}

// Also runs with _isBusy already set; success, refusal and a throw all lead to the methods that
// carry the flag to its release.
void WebViewSignInManager::SignInWithTwitter(std::string token, std::string verifier) {
    engine::Ref<WebViewSignInManager> self(*this);
    try {
        engine::DropResult(APIManager::LoginUserWithTwitter(
            std::move(token), std::move(verifier),
            [self](const std::shared_ptr<PlayerOnboardData>&) {
                if (WebViewSignInManager* manager = self.Get()) manager->OnSignInSuccess();
            },
            [self](const std::string& error) {
                if (WebViewSignInManager* manager = self.Get()) manager->OnSignInError(error);
            }));
    } catch (const std::exception& error) {
        OnSignInError(error.what());
    }
}

// First half of the success path: _isBusy stays set while the second request runs. If that one
// fails, the error is shown although the account record has already been stored.
void WebViewSignInManager::OnSignInSuccess() {
    // Stored now: a sign-in that ends before the menu canvas is there (a cold start from the deep
    // link) has nobody else to store it, and the canvas's automatic sign-in reads the stored one.
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->PlayerData) {
        if (const std::shared_ptr<PlayerOnboardData> account = storage->PlayerData->GetPlayerOnboardData())
            PlayerOnboardData::SavePlayerOnboardData(*account);
    }
    engine::Ref<WebViewSignInManager> self(*this);
    engine::DropResult(APIManager::GetEverythingAfterLogin(
        [self] {
            if (WebViewSignInManager* manager = self.Get()) manager->OnGetEverythingSuccess();
        },
        [self](const std::string& error) {
            if (WebViewSignInManager* manager = self.Get()) manager->OnSignInError(error);
        }));
}

// The flag is cleared and the view hidden before the event is raised, so a listener sees a
// finished sign-in and may start a new one.
void WebViewSignInManager::OnGetEverythingSuccess() {
    _isBusy = false;
    CloseWebView();
    WebViewSignInEvent.Invoke();
}

// Shared end of failures from either route and from the fetch after login.
void WebViewSignInManager::OnSignInError(const std::string& errorMessage) {
    _isBusy = false;
    CloseWebView();
    ScreenManager::ShowError(ServerReason(errorMessage));
}

// {"non_field_errors":["Expired"],"detail":"x"} gives "Expired", {"detail":"x"} gives "x", and
// text that is not a JSON object, such as "timeout", comes back unchanged.
std::string WebViewSignInManager::ServerReason(const std::string& errorMessage) {
    // A refusal's body names the server's reason: its first general message, else its detail.
    const auto parsed = platform::json::Parse(errorMessage);
    if (!parsed.HasValue() || !parsed.Value().is_object()) return errorMessage;
    const platform::json::Json& body = parsed.Value();
    const auto messages = body.find("non_field_errors");
    // The empty test must stand before front(), which is undefined on an empty array.
    if (messages != body.end() && messages->is_array() && !messages->empty() && messages->front().is_string())
        return messages->front().get<std::string>();
    const auto detail = body.find("detail");
    if (detail != body.end() && detail->is_string()) return detail->get<std::string>();
    return errorMessage;
}

}  // namespace vxc
