#pragma once
// WebViewSignInManager: single-instance manager (kept across scenes) of the Telegram and Twitter
// sign-ins: the in-app web view that shows the Telegram sign-in page, and the app's deep links
// that bring the Twitter sign-in back.
//
// - Init: follows the platform's deep links; a launch through a deep link (Application's
//   AbsoluteURL) is handled at once; reads the settings asset: the current environment's web
//   domain is where a Twitter callback page may come from, the Production one where a Telegram
//   callback page may come from (an unset domain admits none). Installs WebSignInHooks.
// - LoadTelegramRedirectUrl / LoadUrl(url): ignored while busy; otherwise drops any earlier view
//   and shows a new full-screen one (0.4 s) with the page loaded.
// - A page start or finish (any status) whose address is on the trusted origin (scheme, host and
//   port compared exactly) and whose path names "telegram-callback" is the Telegram result: its
//   fragment "#tgAuthResult=<Base64 JSON>" is turned into a query string (SignInAddress) and posted
//   through LoginUserWithTelegram; the view stops loading meanwhile. A malformed fragment changes
//   nothing and the view stays.
// - OnDeepLinkActivated(url): records DeepLinkURL and clears the parameters; a link with the app's
//   own scheme (VXCSettings' DeepLinkSchema) and host "mylink", compared exactly, has its query
//   read (SignInAddress::ParseQueryString); when it carries both "oauth_token" and
//   "oauth_verifier" and no sign-in runs, LoginUserWithTwitter is posted with them. Any other
//   link changes nothing more.
// - IsBusy is true from a posted sign-in until its outcome: on success the account record is
//   stored (also before the menu canvas exists), the after-login chain runs, then the view is
//   hidden and WebViewSignInEvent raised; an error of either hides the
//   view and shows the Error popup with its text (a refusal's: the server's reason, its first
//   "non_field_errors" entry or its "detail").
// Deep-link values, tokens and codes never reach the log or a screen. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "account/SignInAddress.h"
#include "core/flow/SceneSingleton.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "platform/webview/WebView.h"

namespace vxc {

class WebViewSignInManager : public SceneSingleton<WebViewSignInManager> {
public:
    static constexpr char DEFAULT_DEEP_LINK_URL[] = "[none]";
    static constexpr float SHOW_SECONDS = 0.4f;
    static constexpr char LOG_NO_SETTINGS[] =
        "[WebViewSignInManager] Init: the settings asset cannot be read: ";

    explicit WebViewSignInManager(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    bool IsBusy() const { return _isBusy; }
    const std::string& DeepLinkURL() const { return _deepLinkURL; }

    // Raised after a completed Telegram or Twitter sign-in.
    engine::Event<> WebViewSignInEvent;
    // Declared for the deep-link sign-in; nothing raises it.
    engine::Event<> DeepLinkSignInEvent;

    void LoadTelegramRedirectUrl(const std::string& url) { LoadUrl(url); }
    void LoadUrl(const std::string& url);
    void StopWebView();
    void CloseWebView();
    void OnDeepLinkActivated(const std::string& url);

    // The current web view, or null.
    platform::webview::WebView* CurrentWebView() const { return _webView.get(); }

    // Points the platform bridge's WebSignInHooks at this manager (through Instance()).
    static void InstallHooks();

protected:
    void OnDestroy() override;
    void Init() override;

private:
    void OnPageStarted(const std::string& url);
    void OnPageFinished(int statusCode, const std::string& url);
    void TryLogIn(const std::string& url);
    std::optional<SignInAddress> ConstructedUri(const std::string& url) const;
    void HandleTelegramLogIn(const SignInAddress& address);
    void HandleTwitterLogIn(const SignInAddress& address);
    void TwitterSignInWithDeepLinkData();
    void SignInWithTwitter(std::string token, std::string verifier);

    void DestroyPreviousWebView();
    void AddNewWebView();
    void LoadUrlAndShowWebView(const std::string& url);

    void OnSignInSuccess();
    void OnGetEverythingSuccess();
    void OnSignInError(const std::string& errorMessage);
    static std::string ServerReason(const std::string& errorMessage);

    std::map<std::string, std::string> _parameters;
    std::unique_ptr<platform::webview::WebView> _webView;
    std::string _authorizedDomain;
    std::string _telegramDomain;
    std::string _deepLinkSchema;
    bool _isBusy = false;
    std::string _deepLinkURL = DEFAULT_DEEP_LINK_URL;
    engine::SubscriptionId _deepLinkSubscription = 0;
};

}  // namespace vxc
