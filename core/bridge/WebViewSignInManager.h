#pragma once
// WebViewSignInManager: single-instance manager of the in-app web view used for the web
// sign-ins and of the app's deep links. Here only what the platform bridge needs: the busy
// flag and the start of the Telegram sign-in page; the page flow and the sign-in with the
// server that follow belong to the account screens.
//
// - IsBusy: true while a sign-in started from a callback (deep link, Telegram or Twitter result
//   page) is being completed with the server; the bridge starts no sign-in meanwhile.
// - LoadTelegramRedirectUrl(url): ignored while busy; otherwise drops any earlier web view,
//   creates a new full-screen one with page-started and page-finished handlers, loads the
//   address and shows the view. Reports nothing to the caller.
// Main thread only.

#include <memory>
#include <string>

#include "core/flow/SceneSingleton.h"
#include "platform/webview/WebView.h"

namespace vxc {

class WebViewSignInManager : public SceneSingleton<WebViewSignInManager> {
public:
    explicit WebViewSignInManager(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    bool IsBusy() const { return _isBusy; }
    void SetIsBusy(bool busy) { _isBusy = busy; }

    void LoadTelegramRedirectUrl(const std::string& url);

    // The current web view, or null before the first page.
    platform::webview::WebView* CurrentWebView() const { return _webView.get(); }

protected:
    void Init() override {}
    // Page handlers of the web view; the sign-in page flow builds on them.
    virtual void OnPageStarted(const std::string& url);
    virtual void OnPageFinished(const std::string& url);

private:
    std::unique_ptr<platform::webview::WebView> _webView;
    bool _isBusy = false;
};

}  // namespace vxc
