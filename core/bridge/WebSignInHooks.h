#pragma once
// How the platform bridge reaches the web-view sign-in, which the account screens own (core
// cannot depend on them). The account's WebViewSignInManager installs these when it is set up;
// until then the bridge counts as not busy and a Telegram start does nothing. Main thread only.

#include <functional>
#include <string>

namespace vxc {

struct WebSignInHooks {
    // True while a sign-in request of the web view or a deep link is in progress.
    static inline std::function<bool()> IsBusy;
    // Shows the Telegram sign-in page in the in-app web view.
    static inline std::function<void(const std::string& url)> LoadTelegramRedirectUrl;
};

}  // namespace vxc
