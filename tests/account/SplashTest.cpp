#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/SplashHostBridge.h"
#include "account/SplashSequencePlayer.h"
#include "core/persistence/RefreshTokenData.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/ClientScenes.h"

namespace vxc::testing {
namespace {

constexpr char SPLASH_SCENE[] = "SplashScene";

class SplashTest : public StateFixture {
protected:
    SplashTest() {
        ScreenTemplates::Register();
        RegisterClientScenes({{BOOT_SCENE, [] { engine::GameObject::Create("BootMarker"); }}});
    }

    // The splash scene with `pictures` pictures and `captions` captions.
    void LoadSplash(int pictures, int captions) {
        engine::SceneManager::RegisterScene(SPLASH_SCENE, [pictures, captions](engine::Scene&) {
            auto& bridge = engine::GameObject::Create("SplashHostBridge").AddComponent<SplashHostBridge>();
            auto& player = engine::GameObject::Create("SplashSequencePlayer");
            player.SetActive(false);
            auto& sequence = player.AddComponent<SplashSequencePlayer>();
            auto& skip = ScreenTemplates::AddButton(player, "SkipButton", "SKIP", [] {});
            sequence.SetWidgets(&ScreenTemplates::AddImage(player, "SplashImage"),
                                &ScreenTemplates::AddImage(player, "BlackBackground"),
                                &ScreenTemplates::AddText(player, "SplashText"),
                                skip.gameObject().GetChild(0).GetComponent<engine::Text>(), &skip);
            std::vector<std::string> images, texts;
            for (int i = 0; i < pictures; ++i) images.push_back("splash_" + std::to_string(i));
            for (int i = 0; i < captions; ++i) texts.push_back("Caption " + std::to_string(i));
            sequence.SetContent(images, texts);
            bridge.SetSplashSequencePlayer(&sequence);
        });
        auto load = engine::SceneManager::LoadSceneAsync(SPLASH_SCENE);
        ASSERT_TRUE(load);
        ASSERT_TRUE(engine().RunUntil([&] { return load->isDone(); }));
        _loadedAt = engine::Time::realtimeSinceStartup();
    }
    static bool Booted() { return engine::SceneManager::GetSceneByName(BOOT_SCENE).isLoaded(); }
    static bool SequenceStarted() {
        auto* object = engine::UI::TryFindObject("SplashSequencePlayer");
        return object && object->activeInHierarchy();
    }
    double SinceLoad() const { return engine::Time::realtimeSinceStartup() - _loadedAt; }

    double _loadedAt = 0.0;
};

TEST_F(SplashTest, AHandedOverTokenWithinTwoSecondsSkipsThePicturesAndIsStored) {
    LoadSplash(3, 3);
    engine().RunFor(1.0);
    engine::LogCapture log;
    engine::UI::Find<SplashHostBridge>("SplashHostBridge").SetRefreshToken("handover-SECRET");
    ASSERT_TRUE(engine().RunUntil([] { return Booted(); }, 20));
    EXPECT_FALSE(SequenceStarted());
    EXPECT_EQ(RefreshTokenData::LoadRefreshTokenData().RefreshToken, "handover-SECRET");
    EXPECT_FALSE(log.Contains("handover-SECRET"));
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(SPLASH_SCENE).isLoaded()) << "single mode";
}

TEST_F(SplashTest, ThreePicturesWithTheDefaultsTakeNineteenAndAHalfSecondsAfterTheStartDelay) {
    LoadSplash(3, 3);
    engine().RunFor(1.9);
    EXPECT_FALSE(SequenceStarted());
    ASSERT_TRUE(engine().RunUntil([] { return SequenceStarted(); }, 20));

    const double started = SinceLoad();
    EXPECT_NEAR(started, 2.0, 0.05);
    // Half-way through the first hold the first picture and its caption show.
    engine().RunFor(3.0);
    EXPECT_EQ(engine::UI::Find<engine::Image>("SplashSequencePlayer/SplashImage").sprite(), "splash_0");
    EXPECT_EQ(engine::UI::ReadText("SplashSequencePlayer/SplashText"), "Caption 0");
    EXPECT_FLOAT_EQ(engine::UI::Find<engine::Image>("SplashSequencePlayer/BlackBackground").alpha(), 0.0f);

    ASSERT_TRUE(engine().RunUntil([] { return Booted(); }, 3000));
    // Each wait for a fade lasts into the next frame, so a few frames more than 19.5 s.
    EXPECT_NEAR(SinceLoad() - started, 19.5, 0.4);
}

TEST_F(SplashTest, InvalidContentIsLoggedAndTheSplashStaysUntilAHandOver) {
    engine::LogCapture log;
    LoadSplash(2, 1);
    engine().RunFor(30.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SplashSequencePlayer::LOG_INVALID)) << log.Text();
    EXPECT_FALSE(Booted());
    engine::UI::Find<SplashHostBridge>("SplashHostBridge").SetRefreshToken("");
    ASSERT_TRUE(engine().RunUntil([] { return Booted(); }, 20));
    EXPECT_EQ(RefreshTokenData::LoadRefreshTokenData().RefreshToken, "")
        << "an empty token is stored as it is";
}

TEST_F(SplashTest, SkippingDuringAFadeCompletesItBeforeTheSceneChanges) {
    LoadSplash(3, 3);
    ASSERT_TRUE(engine().RunUntil([] { return SequenceStarted(); }, 200));
    engine().RunFor(0.7);  // inside the first fade-in
    auto& player = engine::UI::Find<SplashSequencePlayer>("SplashSequencePlayer");
    ASSERT_TRUE(player.IsTweenBusy());
    auto& black = engine::UI::Find<engine::Image>("SplashSequencePlayer/BlackBackground");
    ASSERT_GT(black.alpha(), 0.0f);
    ASSERT_TRUE(engine::UI::Click("SplashSequencePlayer/SkipButton"));
    EXPECT_FLOAT_EQ(black.alpha(), 0.0f) << "the fade is completed at once";
    EXPECT_FALSE(player.IsTweenBusy());
    ASSERT_TRUE(engine().RunUntil([] { return Booted(); }, 20));
}

}  // namespace
}  // namespace vxc::testing
