/*
 * Opens a sign-in page in a fresh web view unless a sign-in is being completed.
 */
#include "core/bridge/WebViewSignInManager.h"

namespace vxc {

void WebViewSignInManager::LoadTelegramRedirectUrl(const std::string& url) {
    if (_isBusy) return;
    // Destroys the old view before the new one is built.
    _webView.reset();
    _webView = std::make_unique<platform::webview::WebView>();
    // Both handlers are in place before Load, so they are ready for the first page.
    _webView->SetOnPageStarted([this](const std::string& page) { OnPageStarted(page); });
    _webView->SetOnPageFinished([this](const std::string& page) { OnPageFinished(page); });
    _webView->Load(url);
    _webView->Show();
}

void WebViewSignInManager::OnPageStarted(const std::string&) {}

void WebViewSignInManager::OnPageFinished(const std::string&) {}

}  // namespace vxc
