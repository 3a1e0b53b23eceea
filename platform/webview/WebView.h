#pragma once
// WebView: the in-app, full-screen web view as a scripted stand-in. It records what the game
// asks of it (the frame, the loaded address, shown or hidden and over how long) and reports page
// loads through its two callbacks, which a test or the demo drives with the script operations
// below.
//
// - Load(url): remembers the address and raises the page-started callback with it; the page
//   counts as loading until FinishLoad or Stop.
// - Stop(): the page stops loading; no callback follows.
// - FinishLoad(statusCode): when a page is loading, raises the page-finished callback with the
//   status code and its address.
// - Navigate(url, statusCode): the page moved on by itself (a redirect, or the player signing in
//   inside it): started, then finished.
// Callbacks must not destroy the view; its owner drops it outside them.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace vxc::platform::webview {

struct Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class WebView {
public:
    using PageStarted = std::function<void(const std::string& url)>;
    using PageFinished = std::function<void(int statusCode, const std::string& url)>;

    void SetOnPageStarted(PageStarted callback) { _onPageStarted = std::move(callback); }
    void SetOnPageFinished(PageFinished callback) { _onPageFinished = std::move(callback); }

    void SetFrame(Frame frame) { _frame = frame; }
    const Frame& GetFrame() const { return _frame; }

    void Load(const std::string& url);
    void Stop() { _loading = false; }
    // Shown or hidden with a transition of that many seconds (no fade, no edge transition).
    void Show(float seconds = 0.0f) {
        _visible = true;
        _transitionSeconds = seconds;
    }
    void Hide(float seconds = 0.0f) {
        _visible = false;
        _transitionSeconds = seconds;
    }

    bool IsVisible() const { return _visible; }
    bool IsLoading() const { return _loading; }
    // The length of the last show or hide.
    float TransitionSeconds() const { return _transitionSeconds; }
    // The address of the current page ("" before any load).
    const std::string& Url() const { return _url; }
    // Every address loaded or navigated to, in order.
    const std::vector<std::string>& History() const { return _history; }

    // Script operations.
    void FinishLoad(int statusCode = 200);
    void Navigate(const std::string& url, int statusCode = 200);

private:
    PageStarted _onPageStarted;
    PageFinished _onPageFinished;
    Frame _frame;
    std::string _url;
    std::vector<std::string> _history;
    bool _visible = false;
    bool _loading = false;
    float _transitionSeconds = 0.0f;
};

}  // namespace vxc::platform::webview
