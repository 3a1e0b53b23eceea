#pragma once
// WebView: the in-app, full-screen web view as a scripted stand-in. It records what the game
// asks of it (the loaded address, shown or hidden) and reports page loads through its two
// callbacks, which a test or the demo drives with the script operations below.
//
// - Load(url): remembers the address and raises the page-started callback with it; the page
//   counts as loading until FinishLoad.
// - FinishLoad(): when a page is loading, raises the page-finished callback with its address.
// - Navigate(url): the page moved on by itself (a redirect): started, then finished.
// Callbacks must not destroy the view; its owner drops it outside them.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace vxc::platform::webview {

class WebView {
public:
    using PageCallback = std::function<void(const std::string& url)>;

    void SetOnPageStarted(PageCallback callback) { _onPageStarted = std::move(callback); }
    void SetOnPageFinished(PageCallback callback) { _onPageFinished = std::move(callback); }

    void Load(const std::string& url);
    void Show() { _visible = true; }
    void Hide() { _visible = false; }

    bool IsVisible() const { return _visible; }
    bool IsLoading() const { return _loading; }
    // The address of the current page ("" before any load).
    const std::string& Url() const { return _url; }
    // Every address loaded or navigated to, in order.
    const std::vector<std::string>& History() const { return _history; }

    // Script operations.
    void FinishLoad();
    void Navigate(const std::string& url);

private:
    PageCallback _onPageStarted;
    PageCallback _onPageFinished;
    std::string _url;
    std::vector<std::string> _history;
    bool _visible = false;
    bool _loading = false;
};

}  // namespace vxc::platform::webview
