/*
 * Raises the page-started and page-finished callbacks around a load, calling a copy of each
 * because a callback may set another.
 */
#include "platform/webview/WebView.h"

namespace vxc::platform::webview {

void WebView::Load(const std::string& url) {
    _url = url;
    _history.push_back(url);
    _loading = true;
    if (_onPageStarted) {
        auto callback = _onPageStarted;  // the callback may replace itself
        callback(url);
    }
}

void WebView::FinishLoad(int statusCode) {
    if (!_loading) return;
    // Cleared before the callback runs, so a Load made inside it stays loading.
    _loading = false;
    if (_onPageFinished) {
        auto callback = _onPageFinished;
        callback(statusCode, _url);
    }
}

void WebView::Navigate(const std::string& url, int statusCode) {
    Load(url);
    FinishLoad(statusCode);
}

}  // namespace vxc::platform::webview
