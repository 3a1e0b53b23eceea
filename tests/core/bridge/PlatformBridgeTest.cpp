#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/VXCSettings.h"
#include "core/bridge/HostPageBridge.h"
#include "core/bridge/MobileBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/bridge/WebGLBridge.h"
#include "core/bridge/WebSignInHooks.h"
#include "core/common/ServerCallHooks.h"
#include "core/state/AuthEvents.h"
#include "core/state/TransactionEvents.h"
#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "platform/json/Mapper.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::Application;
using engine::Subscription;

// Adjacent raw literals join into one JSON object. The website URL has a path, "/app", so the
// sign-in test can show that the callback path is appended to it and does not replace it.
std::shared_ptr<const VXCSettings> TelegramSettings() {
    auto read = platform::json::Read<VXCSettings>(
        R"({"DeviceTokenSigningKey":"0123456789abcdef0123456789ABCDEF","TelegramBotName":"7012345678",)"
        R"("TelegramAuthServiceUrl":"https://signin.example.test","GameWebsiteUrl":"https://play.example.test/app"})");
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return std::make_shared<const VXCSettings>(std::move(read).Value());
}

// Everything the hubs and the bridge events delivered, in order.
class Heard {
public:
    // The handlers capture this, so a Heard must stay where it was built; a copy or move would
    // leave them writing to the old object. The first four listen to static hubs, which deliver
    // whatever bridge is the source, while the last two listen to the given bridge alone.
    explicit Heard(PlatformBridge& bridge)
        : _error(TransactionEvents::OnReceivedTransactionError,
                 [this](const std::string& s) { Add("error " + s); }),
          _address(TransactionEvents::OnReceivedUserAddress,
                   [this](const std::string& s) { Add("address " + s); }),
          _hash(TransactionEvents::OnReceivedTransactionHash,
                [this](const std::string& s) { Add("hash " + s); }),
          _refresh(AuthEvents::OnReceivedRefreshToken, [this](const std::string& s) { Add("refresh " + s); }),
          _paste(bridge.OnClipboardPaste, [this](const std::string& s) { Add("paste " + s); }),
          _signature(bridge.OnSignatureSuccess, [this](const std::string& s) { Add("signature " + s); }) {}
    // Returns the live list, not a snapshot, so later events show up through the same reference.
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    void Add(std::string line) { _lines.push_back(std::move(line)); }
    // Declared before the subscriptions on purpose: members are built in this order and destroyed
    // in reverse, so the list exists for as long as a handler could add to it.
    std::vector<std::string> _lines;
    Subscription _error, _address, _hash, _refresh, _paste, _signature;
};

class PlatformBridgeTest : public testing::StateFixture {
protected:
    // The web-view sign-in as the bridge sees it: a busy flag and the pages it was asked to show.
    PlatformBridgeTest() {
        // The lambda reads the flag at each call, so a test can change _signInBusy between two
        // sign-in attempts without installing the hook again.
        WebSignInHooks::IsBusy = [this] { return _signInBusy; };
        WebSignInHooks::LoadTelegramRedirectUrl = [this](const std::string& url) {
            _signInPages.push_back(url);
        };
    }
    // The hooks are static and outlive the fixture, while two of them capture this. Left in place,
    // they would point into a destroyed fixture when the next test runs. The Twitter hook is
    // cleared here too, although only InstallTwitterHook sets it.
    void TearDown() override {
        ServerCallHooks::InitTwitterLogin = nullptr;
        WebSignInHooks::IsBusy = nullptr;
        WebSignInHooks::LoadTelegramRedirectUrl = nullptr;
        StateFixture::TearDown();
    }

    bool _signInBusy = false;
    std::vector<std::string> _signInPages;

    // Settings are injected before the bridge is handed out, so the Telegram values are present
    // for the first sign-in call.
    MobileBridge& Phone() {
        auto& bridge = engine::GameObject::Create("MobileBridge").AddComponent<MobileBridge>();
        bridge.SetSettings(TelegramSettings());
        return bridge;
    }

    // A Twitter start whose reply the test gives later.
    struct PendingTwitter {
        int calls = 0;
        ServerCallHooks::TwitterRedirectCallback onSuccess;
        ServerCallHooks::ErrorCallback onError;
    };
    // The hook and the test share one PendingTwitter, so the callbacks stay callable after the
    // bridge that passed them is destroyed. Each new start overwrites the callbacks of the one
    // before; only the count accumulates.
    std::shared_ptr<PendingTwitter> InstallTwitterHook() {
        auto pending = std::make_shared<PendingTwitter>();
        ServerCallHooks::InitTwitterLogin = [pending](auto onSuccess, auto onError) {
            ++pending->calls;
            pending->onSuccess = std::move(onSuccess);
            pending->onError = std::move(onError);
        };
        return pending;
    }
};

TEST_F(PlatformBridgeTest, TheManagerPublishesTheMobileBridgeAtStartAndForwardsItsEvents) {
    auto& phone = Phone();
    auto& web = engine::GameObject::Create("WebGLBridge").AddComponent<WebGLBridge>();
    auto& manager = engine::GameObject::Create("PlatformBridgeManager").AddComponent<PlatformBridgeManager>();
    // Both bridges are assigned, so the later check on Instance shows a choice between them and
    // not merely the only candidate.
    manager.SetMobileBridge(engine::Ref<PlatformBridge>(&phone));
    manager.SetWebGLBridge(engine::Ref<PlatformBridge>(&web));
    EXPECT_EQ(PlatformBridgeManager::Instance(), nullptr) << "nothing is published before the start";

    // These subscribe to the manager's events, not to the phone's, so a line can arrive only if
    // the manager passes on what its published bridge raises.
    std::vector<std::string> heard;
    Subscription paste(manager.OnClipboardPaste,
                       [&](const std::string& s) { heard.push_back("paste " + s); });
    Subscription sign(manager.OnSignatureSuccess,
                      [&](const std::string& s) { heard.push_back("sign " + s); });
    // The first frame is what publishes the bridge; until it has run, Instance gives null and
    // callers must allow for that.
    engine().RunFrame();
    ASSERT_EQ(PlatformBridgeManager::Instance(), &phone);

    engine::Clipboard::SetText("REF-42");
    PlatformBridgeManager::Instance()->PasteText();
    PlatformBridgeManager::Instance()->SignMessageSuccess("0xsigned");
    EXPECT_EQ(heard, (std::vector<std::string>{"paste REF-42", "sign 0xsigned"}));

    // Destroying the published bridge must turn Instance into null, not leave a dangling pointer,
    // even though the manager itself is still alive.
    engine::Object::DestroyImmediate(&phone.gameObject());
    EXPECT_EQ(PlatformBridgeManager::Instance(), nullptr);
}

// Calls the methods a host page would call and checks the order of delivery. Two refresh tokens in
// a row both arrive, and SetAddressAndSign and SignMessageSuccess end in the same signature event.
// OnSignMessageError reaches none of the six listeners, hence eight lines from nine calls.
TEST_F(PlatformBridgeTest, HostCallbacksReachTheirHubsAndEvents) {
    auto& bridge = engine::GameObject::Create("WebGLBridge").AddComponent<WebGLBridge>();
    Heard heard(bridge);
    bridge.PaymentUserAddress("0xabc");
    bridge.PaymentTransactionHash("0xhash");
    bridge.PaymentError("rejected");
    bridge.SetRefreshToken("r1");
    bridge.SetRefreshToken("r2");
    bridge.SetAddressAndSign("addr-sig");
    bridge.SignMessageSuccess("msg-sig");
    bridge.OnSignMessageError("ignored");
    bridge.OnClipboardPasteInvoke("pasted");
    EXPECT_EQ(heard.Lines(), (std::vector<std::string>{"address 0xabc", "hash 0xhash", "error rejected",
                                                       "refresh r1", "refresh r2", "signature addr-sig",
                                                       "signature msg-sig", "paste pasted"}));
}

TEST_F(PlatformBridgeTest, ThePhoneUsesTheSystemClipboardAndBrowserAndIgnoresWalletOperations) {
    auto& phone = Phone();
    Heard heard(phone);
    // An empty clipboard still raises the paste event with an empty text, which gives the line
    // "paste " with nothing after the space. A listener cannot take the event as proof that there
    // is text.
    phone.PasteText();  // empty clipboard
    phone.CopyText("invite me");
    EXPECT_EQ(engine::Clipboard::GetText(), "invite me");
    phone.PasteText();
    phone.ShareOnSocialMedia("https://share.example.test/?text=hi");
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{"https://share.example.test/?text=hi"});

    // None of these wallet and navigator calls may raise an event or open a page on the phone.
    phone.RequestUserAddress();
    phone.RequestMakePayment(2.5f, 1, "coins_pack", "", "", "shop-1");
    phone.SendOnRetrievedTransactionUid();
    phone.GetWalletSignature("user-1");
    phone.GetCustomMessageSign("hello");
    phone.ShareUsingNavigator("t", "x", "https://u.example.test");
    // Two frames give a delayed answer the chance to appear before the lists are compared.
    engine().RunFrames(2);
    EXPECT_EQ(heard.Lines(), (std::vector<std::string>{"paste ", "paste invite me"}));
    // The one address is from ShareOnSocialMedia above; ShareUsingNavigator has added none.
    EXPECT_EQ(Application::OpenedURLs().size(), 1u);
    EXPECT_EQ(phone.GetPlatform(), "Android");
    EXPECT_FALSE(phone.IsHeadless());
}

TEST_F(PlatformBridgeTest, TheTelegramSignInOpensTheEscapedAddressInTheWebViewUnlessBusy) {
    auto& phone = Phone();
    // The website URL plus "/telegram-callback", percent-encoded: ":" becomes %3A and "/" becomes
    // %2F. The same text serves as origin and as redirect_uri, path included.
    const std::string escaped = "https%3A%2F%2Fplay.example.test%2Fapp%2Ftelegram-callback";
    const std::string expected = "https://signin.example.test/auth?bot_id=7012345678&origin=" + escaped +
                                 "&embed=0&request_access=write&redirect_uri=" + escaped;
    EXPECT_EQ(phone.TelegramSignInUrl(), std::optional<std::string>(expected));

    _signInBusy = true;
    phone.RequestLoginWithTelegram();
    EXPECT_TRUE(_signInPages.empty()) << "a start while busy is ignored";

    _signInBusy = false;
    phone.RequestLoginWithTelegram();
    // Exactly one page: the attempt made while busy was dropped, not queued until the flag
    // cleared.
    EXPECT_EQ(_signInPages, std::vector<std::string>{expected});
}

// The redirect comes from a server reply, so its scheme decides whether it reaches the browser.
// The scheme is matched in any letter case; http, javascript, an empty text and a missing value
// open nothing.
TEST_F(PlatformBridgeTest, TheTwitterSignInOpensOnlyAnHttpsRedirect) {
    auto& phone = Phone();
    auto pending = InstallTwitterHook();
    struct Row {
        std::optional<std::string> redirect;
        bool opened;
    };
    const Row rows[] = {
        {"https://twitter.example.test/oauth/authorize?oauth_token=t1", true},
        {"HTTPS://twitter.example.test/authorize", true},
        {"http://twitter.example.test/authorize", false},
        {"javascript:alert(1)", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const Row& row : rows) {
        engine::LogCapture log;
        // Clears the URLs opened by the previous row, so each row counts from zero.
        Application::Reset();
        phone.RequestLoginWithTwitter();
        ASSERT_TRUE(pending->onSuccess);
        engine().RunFrame();  // the reply arrives later
        pending->onSuccess(row.redirect);
        // The reply is stored as received even when it is refused, so TwitterInitResponse says
        // nothing about whether a page was opened.
        EXPECT_EQ(phone.TwitterInitResponse(), row.redirect);
        EXPECT_EQ(Application::OpenedURLs().size(), row.opened ? 1u : 0u) << row.redirect.value_or("(none)");
        if (row.opened) {
            // The address is opened unchanged; the row with "HTTPS" in capitals keeps them.
            EXPECT_EQ(Application::OpenedURLs().front(), *row.redirect);
        } else if (row.redirect && !row.redirect->empty()) {
            // The log line is required only for a redirect that has text but the wrong scheme; the
            // empty and missing rows make no demand on the log.
            EXPECT_TRUE(log.Contains(MobileBridge::LOG_TWITTER_NOT_HTTPS));
        }
    }
}

TEST_F(PlatformBridgeTest, ATwitterErrorIsReportedAndABusySignInStartsNothing) {
    auto& phone = Phone();
    auto pending = InstallTwitterHook();
    engine::LogCapture log;

    _signInBusy = true;
    phone.RequestLoginWithTwitter();
    // The busy check comes before the server call, so the hook is not even reached.
    EXPECT_EQ(pending->calls, 0);

    _signInBusy = false;
    phone.RequestLoginWithTwitter();
    ASSERT_EQ(pending->calls, 1);
    pending->onError("Twitter is unavailable");
    // The server's message follows the fixed prefix directly, with no separator added between
    // them.
    EXPECT_TRUE(log.Contains(std::string(MobileBridge::LOG_TWITTER_ERROR) + "Twitter is unavailable"))
        << log.Text();
    EXPECT_TRUE(Application::OpenedURLs().empty());

    // A reply after the bridge is gone touches nothing.
    phone.RequestLoginWithTwitter();
    // The bridge is destroyed while its request is still open; PendingTwitter keeps both
    // callbacks, so they can now be called without their bridge.
    engine::Object::DestroyImmediate(&phone.gameObject());
    pending->onSuccess(std::string("https://twitter.example.test/authorize"));
    pending->onError("late");
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_FALSE(log.Contains("late"));
}

TEST_F(PlatformBridgeTest, TheHostPageStandInRecordsRequestsAndAnswersThroughTheCallbacks) {
    auto& host = engine::GameObject::Create("HostPageBridge").AddComponent<HostPageBridge>();
    Heard heard(host);
    host.RequestUserAddress();
    host.RequestMakePayment(12.5f, 2, "shop_item", "alien-1", "", "shop-9");
    host.CopyText("code");
    host.PasteText();
    host.ShareUsingNavigator("Join", "Play with me", "https://invite.example.test");
    // One call delivers two events, the address first and then the transaction hash, in the order
    // a listener has to expect.
    host.AnswerPayment("0xwallet", "0xtx");
    host.AnswerPaymentError("insufficient funds");

    // Arguments are recorded as text in call order: 12.5f becomes "12.5", and the empty fifth
    // argument keeps its place. The Answer calls leave no entry, as they stand for the page and
    // not for the game.
    const std::vector<HostPageRequest> expected = {
        {"RequestUserAddress", {}},
        {"RequestMakePayment", {"12.5", "2", "shop_item", "alien-1", "", "shop-9"}},
        {"CopyText", {"code"}},
        {"PasteText", {}},
        {"ShareUsingNavigator", {"Join", "Play with me", "https://invite.example.test"}},
    };
    EXPECT_EQ(host.Requests(), expected);
    EXPECT_EQ(heard.Lines(), (std::vector<std::string>{"paste code", "address 0xwallet", "hash 0xtx",
                                                       "error insufficient funds"}));
}

TEST_F(PlatformBridgeTest, TheHostPageStandInAnswersAWalletStepByStepInThePagesForms) {
    auto& host = engine::GameObject::Create("HostPageBridge").AddComponent<HostPageBridge>();
    Heard heard(host);
    host.RequestUserAddress();
    host.GetCustomMessageSign("sign me");
    // A repeated request raises the count to 2 but brings no answer; the single address line below
    // comes from the explicit AnswerUserAddress.
    host.RequestUserAddress();
    host.AnswerUserAddress("0xwallet");
    host.AnswerTransactionHash("0xtx");
    // The address and the signature reach the listener as one text joined by a comma,
    // "0xwallet,0xsig".
    host.AnswerSignature("0xwallet", "0xsig");

    EXPECT_EQ(host.RequestCount("RequestUserAddress"), 2);
    EXPECT_EQ(host.RequestCount("GetCustomMessageSign"), 1);
    // A name that was never requested counts as zero.
    EXPECT_EQ(host.RequestCount("RequestMakePayment"), 0);
    EXPECT_EQ(heard.Lines(),
              (std::vector<std::string>{"address 0xwallet", "hash 0xtx", "signature 0xwallet,0xsig"}));
}

}  // namespace
}  // namespace vxc
