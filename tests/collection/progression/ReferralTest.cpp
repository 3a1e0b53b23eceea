// The referral popup and the wallet reward popup with the hosting page's bridge, driven through
// name paths against the loopback server, hostile codes and signatures included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/common/CollectionUi.h"
#include "collection/referral/ReferralPopup.h"
#include "collection/referral/UserRewardPopup.h"
#include "core/bridge/HostPageBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "tests/collection/CollectionFixture.h"
#include "tests/collection/RecordingPlatform.h"

namespace vxc::testing {
namespace {

using engine::UI;

// Drives two popups through their pages while a bridge object stands in for the hosting page: the
// popups' requests collect in the bridge, and the tests answer by calling its callbacks with an
// address or a signature. The referral tests go from connecting a wallet to accepting the terms,
// obtaining a code and sharing it. The reward tests build on the same fixture and go from signing
// to claiming or declining. An answer is followed by a few frames before the screen is read, and
// server replies are scripted before the click that sends the request.
const std::string REFERRAL = "Canvas/Spawn/ReferralPopup";
const std::string REWARD = "Canvas/Spawn/UserRewardPopup";
// It has 42 characters, long enough to be shortened on screen, so a test can tell the displayed
// form from the full one that requests must carry.
const std::string ADDRESS = "0x1234567890abcdef1234567890abcdef12345678";

class ReferralTest : public CollectionFixture {
protected:
    // The member initializers run before this body, so the recording platform is already installed
    // when the bridges are created. The frame at the end lets the new components start before a
    // popup uses them.
    ReferralTest() {
        auto& object = engine::GameObject::Create("Bridges");
        host = &object.AddComponent<HostPageBridge>();
        object.AddComponent<PlatformBridgeManager>().SetMobileBridge(engine::Ref<PlatformBridge>(host));
        engine().RunFrame();
    }
    void OpenReferral() {
        engine::Templates::Instantiate(ReferralPopup::TEMPLATE_NAME, &UI::FindObject(SPAWN));
        engine().RunFrames(2);
    }
    // Counts the requests made since the fixture was built, not since the last call, so tests
    // compare running totals or remember an earlier count. Each comparison adds 0 or 1.
    int Asked(const std::string& operation) const {
        int count = 0;
        for (const HostPageRequest& request : host->Requests()) count += request.operation == operation;
        return count;
    }
    // Searches from the newest request backwards, because the share buttons use one operation
    // several times and the latest call is the one under test. The result is empty if the
    // operation was never asked for, so indexing it needs an earlier request.
    std::vector<std::string> Arguments(const std::string& operation) const {
        for (auto it = host->Requests().rbegin(); it != host->Requests().rend(); ++it) {
            if (it->operation == operation) return it->arguments;
        }
        return {};
    }
    HostPageBridge* host = nullptr;
    std::shared_ptr<RecordingPlatform> platform = RecordingPlatform::Install();
};

TEST_F(ReferralTest, AddressesShortenAndEscapingKeepsOnlyUnreservedCharacters) {
    // Twelve characters are exactly the six leading and six trailing ones that the short form
    // keeps, so nothing would be hidden and the text stays whole. The 42-character address becomes
    // "0x1234", three dots and "345678".
    EXPECT_EQ(ReferralPopup::FormatWalletAddress("0x1234567890"), "0x1234567890");
    EXPECT_EQ(ReferralPopup::FormatWalletAddress(ADDRESS), "0x1234...345678");
    EXPECT_EQ(ReferralPopup::FormatWalletAddress(""), "");
    // Escaping works on bytes, not characters: the one emoji at the end is four UTF-8 bytes and
    // becomes four percent groups, while letters, digits and the marks - _ . ~ pass through.
    EXPECT_EQ(ReferralPopup::EscapeDataString("a-Z_0.9~ &=?#/%<\xF0\x9F\x9A\x80"),
              "a-Z_0.9~%20%26%3D%3F%23%2F%25%3C%F0%9F%9A%80");
}

// The site from the settings, made an absolute secure address whatever form it is written in.
TEST_F(ReferralTest, TheSharedSiteIsAnAbsoluteSecureAddress) {
    struct Case {
        std::string website, domain, expected;
    };
    // The rows cover, in order, a trailing slash that is dropped, http raised to https, a missing
    // scheme that is added, an empty site that falls back to the environment's domain, a scheme
    // that is refused, and nothing configured. The last two give an empty string, so callers must
    // expect one.
    for (const Case& c :
         std::vector<Case>{{"https://play.example.test/", "127.0.0.1", "https://play.example.test"},
                           {"http://play.example.test", "", "https://play.example.test"},
                           {"play.example.test", "", "https://play.example.test"},
                           {"", "127.0.0.1", "https://127.0.0.1"},
                           {"ftp://play.example.test", "", ""},
                           {"", "", ""}}) {
        // The values are pasted into the JSON unescaped, so a new row must not contain quotes or
        // backslashes.
        auto settings = platform::json::Read<VXCSettings>(
            R"({"_currentEnvironment":0,"EnvironmentDomains":[{"Key":0,"Value":")" + c.domain +
            R"("}],"GameWebsiteUrl":")" + c.website + R"("})");
        ASSERT_TRUE(settings.HasValue()) << settings.Error();
        EXPECT_EQ(CollectionUi::WebsiteAddress(settings.Value()), c.expected)
            << c.website << " / " << c.domain;
    }
}

TEST_F(ReferralTest, ConnectingAsksAgainUntilThePageAnswersAndTheToggleGatesTheCode) {
    OpenReferral();
    // Raw keeps the colour tags that ReadText leaves out, so it is used where the colour is part
    // of the check.
    EXPECT_EQ(Raw(REFERRAL + "/ConnectWalletSection/WalletText"), "<color=#FF3F3F>MISSING</color>");
    EXPECT_FALSE(Interactable(REFERRAL + "/ConnectWalletSection/ObtainButton"));
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/WalletText"), "CONNECTING...");
    EXPECT_FALSE(Interactable(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    EXPECT_EQ(Asked("RequestUserAddress"), 1);
    // The click asks at once, then again after 2 and 4 seconds, which makes three. The extra 0.1
    // keeps the third request clear of the boundary.
    engine().RunFor(4.1);
    EXPECT_EQ(Asked("RequestUserAddress"), 3) << "every 2 s without an answer";

    host->PaymentUserAddress(ADDRESS);
    engine().RunFrames(2);
    EXPECT_EQ(Raw(REFERRAL + "/ConnectWalletSection/WalletText"), "<color=#FFFFFF>0x1234...345678</color>");
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/ConnectButton"), "CHANGE");
    EXPECT_TRUE(Interactable(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    EXPECT_EQ(platform->resets, 1) << "the store platform forgets the address";
    EXPECT_FALSE(Interactable(REFERRAL + "/ConnectWalletSection/ObtainButton"))
        << "the terms are not accepted";
    // Longer than one 2-second interval, so an unchanged count proves that the answer stopped the
    // repeating.
    engine().RunFor(3.0);
    EXPECT_EQ(Asked("RequestUserAddress"), 3);
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/RewardsToggle"));
    EXPECT_TRUE(Interactable(REFERRAL + "/ConnectWalletSection/ObtainButton"));
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/RewardsToggle"));
    EXPECT_FALSE(Interactable(REFERRAL + "/ConnectWalletSection/ObtainButton"));
}

TEST_F(ReferralTest, ChangeAsksTheWalletAgainAndTheNewAddressIsShownAndUsed) {
    const std::string other = "0xabcdefabcdefabcdefabcdefabcdefabcdef9999";
    server.Script("PATCH", "/user/referrer-code/", Reply(200, R"({"referrer_code":"NEW1"})"));
    OpenReferral();
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    host->PaymentUserAddress(ADDRESS);
    engine().RunFrames(2);
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/RewardsToggle"));
    ASSERT_TRUE(Interactable(REFERRAL + "/ConnectWalletSection/ObtainButton"));

    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    EXPECT_EQ(Asked("RequestUserAddress"), 2) << "CHANGE asks the wallet";
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/WalletText"), "CONNECTING...");
    // The terms are still accepted at this point, so it is the pending change alone that blocks
    // the button. Otherwise a code could be requested for the address being replaced.
    EXPECT_FALSE(Interactable(REFERRAL + "/ConnectWalletSection/ObtainButton"))
        << "no code for the old wallet";
    host->PaymentUserAddress(other);
    engine().RunFrames(2);
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/WalletText"), "0xabcd...ef9999");
    EXPECT_EQ(platform->resets, 2);
    // The toggle was not touched again, so the acceptance given before the change still counts
    // once the new address is in.
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ObtainButton"));
    ASSERT_TRUE(Until([] { return Shown(REFERRAL + "/ReferralCodeSection"); }));
    // The request has to carry the full new address, neither the earlier one nor the shortened
    // text on screen.
    EXPECT_EQ(RequestsTo("PATCH", "/user/referrer-code/").back().body,
              R"({"payput_wallet_addr":")" + other + R"("})");
}

// A phone's bridge answers no address: the wait ends as the web wallet's do.
TEST_F(ReferralTest, AWalletThatNeverAnswersEndsTheWaitWithAMessage) {
    OpenReferral();
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    // One second before the limit the popup must still be waiting without an error. The next 1.5
    // seconds carry it half a second past the limit, so the two readings enclose the moment of the
    // timeout.
    engine().RunFor(ReferralPopup::WALLET_ANSWER_TIMEOUT_SECONDS - 1.0);
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/WalletText"), "CONNECTING...");
    EXPECT_TRUE(ErrorTexts().empty());
    engine().RunFor(1.5);
    EXPECT_TRUE(HasError(ReferralPopup::ERROR_WALLET_NO_ANSWER)) << ::testing::PrintToString(ErrorTexts());
    EXPECT_EQ(Raw(REFERRAL + "/ConnectWalletSection/WalletText"), "<color=#FF3F3F>MISSING</color>");
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/ConnectButton"), "CONNECT");
    EXPECT_TRUE(Interactable(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    const int asked = Asked("RequestUserAddress");
    // Ten seconds would hold several 2-second repeats, so an equal count shows that the timeout
    // ended the asking as well as the waiting text.
    engine().RunFor(10.0);
    EXPECT_EQ(Asked("RequestUserAddress"), asked) << "no more asking";

    // A CHANGE that is not answered keeps the wallet connected before.
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    host->PaymentUserAddress(ADDRESS);
    engine().RunFrames(2);
    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ConnectButton"));
    engine().RunFor(ReferralPopup::WALLET_ANSWER_TIMEOUT_SECONDS + 0.5);
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/WalletText"), "0x1234...345678");
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ConnectWalletSection/ConnectButton"), "CHANGE");
    // One error comes from each of the two waits that ran out; the connection answered in between
    // adds none.
    EXPECT_EQ(ErrorTexts().size(), 2u);
}

TEST_F(ReferralTest, AHostileCodeIsShownCopiedAndSharedEscaped) {
    // The code holds characters with a meaning inside an address: & would start a new parameter, #
    // would cut the rest off, and / and the space need escaping too. It must appear unchanged as
    // text and escaped inside links.
    const std::string code = "AB&url=https://evil.example/#x y";
    // The first attempt fails and the second succeeds, so one test covers both the button's
    // recovery and the code's arrival.
    server.ScriptSequence(
        "PATCH", "/user/referrer-code/",
        {Reply(500, "down"), Reply(200, R"({"referrer_code":"AB&url=https://evil.example/#x y"})")});
    OpenReferral();
    UI::Click(REFERRAL + "/ConnectWalletSection/ConnectButton");
    host->PaymentUserAddress(ADDRESS);
    engine().RunFrames(2);
    UI::Click(REFERRAL + "/ConnectWalletSection/RewardsToggle");

    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ObtainButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    engine().RunFrames(2);
    EXPECT_TRUE(Interactable(REFERRAL + "/ConnectWalletSection/ObtainButton"))
        << "usable again after a failure";

    ASSERT_TRUE(UI::Click(REFERRAL + "/ConnectWalletSection/ObtainButton"));
    ASSERT_TRUE(Until([] { return Shown(REFERRAL + "/ReferralCodeSection"); }));
    EXPECT_EQ(RequestsTo("PATCH", "/user/referrer-code/").back().body,
              R"({"payput_wallet_addr":")" + ADDRESS + R"("})");
    EXPECT_EQ(UI::ReadText(REFERRAL + "/ReferralCodeSection/ReferralCodeText"), code);
    ASSERT_TRUE(UI::Click(REFERRAL + "/ReferralCodeSection/CopyButton"));
    EXPECT_EQ(Arguments("CopyText"), std::vector<std::string>{code});

    ASSERT_TRUE(UI::Click(REFERRAL + "/ReferralCodeSection/ShareButton"));
    ASSERT_TRUE(Shown(REFERRAL + "/ShareCodeSection"));
    // Prefix, code and suffix are joined first and escaped as one string, so the code stays inside
    // the text parameter. Its &url= becomes %26url%3D and cannot start a second parameter.
    const std::string text =
        ReferralPopup::EscapeDataString(std::string(ReferralPopup::SOCIAL_MEDIA_SHARE_TEXT_PREFIX) + code +
                                        ReferralPopup::SOCIAL_MEDIA_SHARE_TEXT_SUFFIX);
    ASSERT_EQ(ReferralPopup::WebsiteUrl(), "https://play.example.test") << "an absolute secure address";
    const std::string site = ReferralPopup::EscapeDataString(ReferralPopup::WebsiteUrl());
    struct Case {
        std::string button;
        std::string operation;
        std::vector<std::string> arguments;
    };
    // The navigator call takes title, text and address as separate arguments, so nothing is parsed
    // out of a link and the text goes over unescaped.
    const std::string plain =
        ReferralPopup::SOCIAL_MEDIA_SHARE_TEXT_PREFIX + code + ReferralPopup::SOCIAL_MEDIA_SHARE_TEXT_SUFFIX;
    // The parameter order differs by target: the X link puts the text before the site, the
    // Telegram link puts the site first, and the WhatsApp link has no separate site parameter, so
    // the site follows the text after an escaped space.
    for (const Case& c : std::vector<Case>{
             {"ShareX", "ShareOnSocialMedia", {"https://x.com/intent/tweet?text=" + text + "&url=" + site}},
             {"ShareTelegram",
              "ShareOnSocialMedia",
              {"https://t.me/share/url?url=" + site + "&text=" + text}},
             {"ShareWhatsapp", "ShareOnSocialMedia", {"https://wa.me/send?text=" + text + "%20" + site}},
             {"ShareMessenger",
              "ShareUsingNavigator",
              {"VORNIX-PREVANE", plain, ReferralPopup::WebsiteUrl()}},
         }) {
        ASSERT_TRUE(UI::Click(REFERRAL + "/ShareCodeSection/" + c.button)) << c.button;
        EXPECT_EQ(Arguments(c.operation), c.arguments) << c.button;
    }
    // Messenger uses another operation, so the newest request of this kind is the WhatsApp one. In
    // it the slash after evil.example has turned into %2F, which is why the search for the plain
    // form finds nothing.
    const std::string shared = Arguments("ShareOnSocialMedia")[0];
    EXPECT_EQ(shared.find("evil.example/"), std::string::npos) << "the code cannot add to the address";
}

class RewardTest : public ReferralTest {
protected:
    // The amount goes to the popup through Init and separately into the player's data. The popup
    // shows the first; the second lets a test see whether a claim or a refusal cleared the stored
    // reward.
    void OpenReward() {
        auto* object = engine::Templates::Instantiate(UserRewardPopup::TEMPLATE_NAME, &UI::FindObject(SPAWN));
        object->GetComponent<UserRewardPopup>()->Init(25);
        engine().RunFrames(2);
        Player().GetPlayerOnboardData()->AvailableReward = 25;
    }
    // A failed ASSERT in a helper leaves only the helper, not the test that called it, so later
    // checks may still run and report follow-on failures.
    void ShowConnectPage() {
        ASSERT_TRUE(UI::Click(REWARD + "/InitPage/TryClaimButton"));
        ASSERT_TRUE(UI::Click(REWARD + "/WalletNotConnectedPage/ConnectWalletButton"));
        engine().RunFrames(2);
    }
    // Plays one signing round: the click must ask the page for a signature with the single
    // argument user-1, and the result then comes back as one string, address and signature
    // separated by a comma.
    void SignWith(const std::string& result) {
        ASSERT_TRUE(UI::Click(REWARD + "/ConnectWalletPage/SignButton"));
        EXPECT_EQ(Arguments("GetWalletSignature"), std::vector<std::string>{"user-1"});
        host->SetAddressAndSign(result);
        engine().RunFrames(2);
    }
};

TEST_F(RewardTest, AMalformedSignatureSendsNothing) {
    OpenReward();
    EXPECT_EQ(UI::ReadText(REWARD + "/InitPage/GlimbReward"), "25 $GLIMB");
    ShowConnectPage();
    // Three parts, one part and an empty string: none splits into exactly two. Address and
    // signature must both stay empty, so that half a result is never kept.
    for (const std::string& result : {std::string("a,b,c"), std::string("justone"), std::string("")}) {
        SignWith(result);
        auto& popup = UI::Find<UserRewardPopup>(REWARD);
        EXPECT_EQ(popup.WalletAddress(), "") << result;
        EXPECT_EQ(popup.Signature(), "") << result;
        // The button stays usable without a signature. The popup refuses the claim itself and
        // reports an error, so three rounds leave three errors and no request.
        ASSERT_TRUE(UI::Click(REWARD + "/ConnectWalletPage/ClaimButton"));
        engine().RunFrames(3);
    }
    EXPECT_TRUE(RequestsTo("PATCH", "/user/reward/").empty());
    EXPECT_EQ(ErrorTexts().size(), 3u) << "the claim's own check reports each";
    EXPECT_TRUE(Interactable(REWARD + "/ConnectWalletPage/ClaimButton"));
    EXPECT_EQ(Player().GetPlayerOnboardData()->AvailableReward, 25);
}

TEST_F(RewardTest, AClaimWithTheSignatureClearsTheReward) {
    server.Script("PATCH", "/user/reward/", Reply(200, "{}"));
    OpenReward();
    ShowConnectPage();
    SignWith(ADDRESS + ",0xsig");
    EXPECT_EQ(Raw(REWARD + "/ConnectWalletPage/ConnectWalletSection/WalletText"),
              "<color=#FFFFFF>0x1234...345678</color>");
    ASSERT_TRUE(UI::Click(REWARD + "/ConnectWalletPage/ClaimButton"));
    // Read straight after the click, while the reply is still outstanding; the disabled button
    // keeps a second click from sending the claim twice.
    EXPECT_FALSE(Interactable(REWARD + "/ConnectWalletPage/ClaimButton"));
    ASSERT_TRUE(Until([] { return Shown(REWARD + "/SuccessfulClaimPage"); }));
    EXPECT_EQ(RequestsTo("PATCH", "/user/reward/")[0].body,
              R"({"address":")" + ADDRESS + R"(","signature":"0xsig"})");
    // The reward becomes absent rather than zero, which is how the player's data tells that
    // nothing is left to claim.
    EXPECT_EQ(Player().GetPlayerOnboardData()->AvailableReward, std::nullopt);
    EXPECT_TRUE(Interactable(REWARD + "/ConnectWalletPage/ClaimButton"));
}

TEST_F(RewardTest, DecliningClosesOnSuccessAndStaysOnFailure) {
    // The failing reply comes first, so the popup has to survive one refusal by the server and
    // still be usable for the second try.
    server.ScriptSequence("PATCH", "/user/reward/decline/", {Reply(500, "down"), Reply(200, "{}")});
    OpenReward();
    ASSERT_TRUE(UI::Click(REWARD + "/InitPage/TrySkipButton"));
    ASSERT_TRUE(UI::Click(REWARD + "/ConfirmSkipPage/SkipButton"));
    EXPECT_FALSE(Interactable(REWARD + "/ConfirmSkipPage/SkipButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    engine().RunFrames(2);
    EXPECT_TRUE(Interactable(REWARD + "/ConfirmSkipPage/SkipButton"));
    // The reward may be dropped only once the server has confirmed the refusal; after the 500 it
    // must still be 25.
    EXPECT_EQ(Player().GetPlayerOnboardData()->AvailableReward, 25);
    ASSERT_TRUE(UI::Click(REWARD + "/ConfirmSkipPage/SkipButton"));
    // Success removes the popup object itself, so the wait looks for its absence instead of for
    // another page.
    ASSERT_TRUE(Until([] { return !UI::TryFindObject(REWARD); }));
    EXPECT_EQ(Player().GetPlayerOnboardData()->AvailableReward, std::nullopt);
}

}  // namespace
}  // namespace vxc::testing
