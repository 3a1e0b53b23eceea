#pragma once
// AccountLinkScreen (GameScreenType AccountLink): whether the game account is linked to the web
// site's account of the older edition ("YES"/"NO"), the account id to copy, and the button that
// opens the site's linking page ("/link-prevane-account/" on the environment's web domain) in the
// system browser.
//
// While the stored user details say it is not linked, the screen asks the server again 5 s of
// real time after it opened and after each reply that still says not linked; the reply is stored
// and shown. An error ends the polling for this opening. The polling belongs to the screen: a
// reply that arrives after the screen went finds no screen and changes nothing on it.
//
// Template "AccountLinkScreen": "AccountLinkedText", "AccountIdText", "LinkAccountButton",
// "CopyCodeButton", "BackButton".

#include <memory>
#include <string>

#include "core/records/UserDetails.h"
#include "core/screens/BaseScreen.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class AccountLinkScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "AccountLinkScreen";
    static constexpr char LINK_ACCOUNT_PATH[] = "/link-prevane-account/";
    static constexpr double REFRESH_SECONDS = 5.0;
    static constexpr char LINKED[] = "YES";
    static constexpr char NOT_LINKED[] = "NO";
    static constexpr char LOG_USER_DETAIL[] = "[UserDetail]: {0}, {1}";
    static constexpr char LOG_USER_DETAIL_FAILED[] = "Failed to get user details: ";

    void SetWidgets(engine::Text* accountLinkedText, engine::Text* accountId,
                    engine::Button* linkAccountButton);
    // The linking page's address; the environment's web domain + LINK_ACCOUNT_PATH by default.
    void SetLinkAccountUrl(std::string url) { _linkAccountUrl = std::move(url); }

    void OnClick_LinkAccount();
    void OnClick_CopyCode();
    void UpdateUI();
    bool IsPolling() const { return _polling; }

    static void RegisterTemplate();

protected:
    void Start() override;

private:
    engine::Routine RefreshCo();
    void OnGetUserDetailSuccess(const std::shared_ptr<UserDetails>& details);
    void OnGetUserDetailError(const std::string& error);

    engine::Ref<engine::Text> _accountLiknedText;
    engine::Ref<engine::Text> _accountId;
    engine::Ref<engine::Button> _linkAccountButton;
    std::string _linkAccountUrl;
    bool _polling = false;
};

}  // namespace vxc
