/*
 * Runs the splash scene and the separate click-through slideshow on engine time and checks what is
 * on show at chosen moments. In the splash scene a host bridge waits two seconds for a refresh
 * token: a token leads straight to the boot scene, otherwise the picture sequence plays and then
 * leads there. The slideshow needs no scene of its own and reports its end through a callback.
 * Checks are placed well inside a fade or a hold, so changing a duration in the players means
 * working out these times again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/SplashContent.h"
#include "account/SplashHostBridge.h"
#include "account/SplashScreenPlayer.h"
#include "account/SplashSequencePlayer.h"
#include "core/persistence/RefreshTokenData.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/ClientScenes.h"

namespace vxc::testing {
namespace {

constexpr char SPLASH_SCENE[] = "SplashScene";

// Builds the splash scene from templates and measures time from the moment it has loaded.
class SplashTest : public StateFixture {
protected:
    SplashTest() {
        ScreenTemplates::Register();
        // The boot scene is replaced by a single marker object, so reaching it can be observed
        // without running the real start-up.
        RegisterClientScenes({{BOOT_SCENE, [] { engine::GameObject::Create("BootMarker"); }}});
    }

    // The splash scene with `pictures` pictures and `captions` captions; with none, the shipped
    // designer content.
    void LoadSplash(int pictures, int captions) {
        // The counts are captured by value because the builder is stored with the scene manager
        // and may run after this function has returned.
        engine::SceneManager::RegisterScene(SPLASH_SCENE, [pictures, captions](engine::Scene&) {
            auto& bridge = engine::GameObject::Create("SplashHostBridge").AddComponent<SplashHostBridge>();
            auto& player = engine::GameObject::Create("SplashSequencePlayer");
            // Switched off before the sequence component is added, so the sequence can't begin
            // with the scene. SequenceStarted takes the object's activation as the start.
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
            // Zero for both counts selects the shipped content, so this helper can't set up an
            // empty sequence.
            if (pictures == 0 && captions == 0) {
                sequence.LoadContent();
            } else {
                sequence.SetContent(images, texts);
            }
            bridge.SetSplashSequencePlayer(&sequence);
        });
        auto load = engine::SceneManager::LoadSceneAsync(SPLASH_SCENE);
        // A failed ASSERT leaves just this helper; the calling test carries on, with _loadedAt not
        // yet set.
        ASSERT_TRUE(load);
        ASSERT_TRUE(engine().RunUntil([&] { return load->isDone(); }));
        _loadedAt = engine::Time::realtimeSinceStartup();
    }
    static bool Booted() { return engine::SceneManager::GetSceneByName(BOOT_SCENE).isLoaded(); }
    // A missing object counts as not started, so this also turns false once the boot scene has
    // replaced the splash.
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
    // Capturing begins before the hand-over, so anything logged while the token is taken and
    // stored is included in the check below.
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
    // Together with the check below this brackets the delay: still waiting at 1.9 s, started at
    // 2.0 s give or take 0.05.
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

    // Three pictures at 6.5 s each make the 19.5 s, counted from the sequence's start and not from
    // the scene load.
    ASSERT_TRUE(engine().RunUntil([] { return Booted(); }, 3000));
    // Each wait for a fade lasts into the next frame, so a few frames more than 19.5 s.
    EXPECT_NEAR(SinceLoad() - started, 19.5, 0.4);
}

TEST_F(SplashTest, InvalidContentIsLoggedAndTheSplashStaysUntilAHandOver) {
    engine::LogCapture log;
    // Two pictures with one caption don't match, which makes the content invalid. The log capture
    // is opened first because the content is set while the scene loads.
    LoadSplash(2, 1);
    // Valid content of two pictures would be through after 2 + 2 × 6.5 = 15 s, so after 30 s the
    // splash is staying put and not merely slow.
    engine().RunFor(30.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SplashSequencePlayer::LOG_INVALID)) << log.Text();
    EXPECT_FALSE(Booted());
    // The hand-over comes long after the two-second wait and still leads on to the boot scene.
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
    // Shows that the fade is unfinished, so the zero alpha after the click comes from the skip and
    // not from the fade running out.
    ASSERT_GT(black.alpha(), 0.0f);
    ASSERT_TRUE(engine::UI::Click("SplashSequencePlayer/SkipButton"));
    EXPECT_FLOAT_EQ(black.alpha(), 0.0f) << "the fade is completed at once";
    // Both references belong to the splash scene, so they are read before the run below replaces
    // that scene.
    EXPECT_FALSE(player.IsTweenBusy());
    ASSERT_TRUE(engine().RunUntil([] { return Booted(); }, 20));
}

TEST_F(SplashTest, TheShippedContentPlaysThroughToTheBootScene) {
    engine::LogCapture log;
    const SplashContent content = SplashContent::Load();
    ASSERT_FALSE(content.SplashScreens.empty());
    LoadSplash(0, 0);
    ASSERT_TRUE(engine().RunUntil([] { return SequenceStarted(); }, 200));
    const double started = SinceLoad();
    // Two fades bring the first picture into view; one more second lands in its hold, provided the
    // display time is longer than that.
    engine().RunFor(content.TextFadeDuration * 2 + 1.0);
    EXPECT_EQ(engine::UI::Find<engine::Image>("SplashSequencePlayer/SplashImage").sprite(),
              content.SplashScreens.front());
    EXPECT_EQ(engine::UI::ReadText("SplashSequencePlayer/SplashText"), content.SplashTexts.front());
    ASSERT_TRUE(engine().RunUntil([] { return Booted(); }, 5000)) << log.Text();
    // A picture costs three fades and one hold: with a fade of 0.5 s and a display of 5 s that
    // would be 6.5 s. Taking the durations from the content keeps the test valid when the
    // designers change them.
    const double perPicture = 3 * content.TextFadeDuration + content.DisplayDuration;
    EXPECT_NEAR(SinceLoad() - started, perPicture * content.SplashScreens.size(), 0.4);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, SplashSequencePlayer::LOG_INVALID));
}

// Drives the slideshow directly on an object of its own, with taps sent through the engine's
// input.
class SplashScreenPlayerTest : public StateFixture {
protected:
    SplashScreenPlayerTest() { ScreenTemplates::Register(); }
    void TearDown() override {
        // Input state is static, so a press left over from one test would otherwise reach the
        // next.
        engine::Input::Reset();
        StateFixture::TearDown();
    }
    // The slideshow with `pictures` pictures and one caption fewer, started.
    SplashScreenPlayer& Start(int pictures) {
        auto& object = engine::GameObject::Create("Slideshow");
        auto& player = object.AddComponent<SplashScreenPlayer>();
        std::vector<std::string> images, texts;
        for (int i = 0; i < pictures; ++i) images.push_back("slide_" + std::to_string(i));
        // Three pictures get the captions "Slide 0" and "Slide 1", so the last picture has none.
        // Unlike the splash sequence, this player accepts the shorter list.
        for (int i = 0; i + 1 < pictures; ++i) texts.push_back("Slide " + std::to_string(i));
        player.SetWidgets(
            &ScreenTemplates::AddImage(object, "Image"), &ScreenTemplates::AddImage(object, "Black"),
            &ScreenTemplates::AddText(object, "Text"), &ScreenTemplates::AddText(object, "ClickToSkip"));
        player.SetContent(images, texts);
        engine::UI::Find<engine::Text>("Slideshow/ClickToSkip").SetAlpha(0.0f);
        // Counts the calls instead of setting a flag, so a callback that ran twice would show.
        player.Init([this] { ++_completed; });
        // The reference is good until the slideshow ends, when the player destroys its own object.
        return player;
    }
    static std::string Shown() { return engine::UI::Find<engine::Image>("Slideshow/Image").sprite(); }
    static float HintAlpha() { return engine::UI::Find<engine::Text>("Slideshow/ClickToSkip").alpha(); }
    void Tap() {
        // Frames run after the press so that the player has reacted to it by the time the caller
        // checks.
        engine::Input::PressMouseButton(0);
        engine().RunFrames(2);
    }
    int _completed = 0;
};

TEST_F(SplashScreenPlayerTest, ThePicturesPlayWithFixedTimingsThenTheCallbackRunsAndThePlayerGoes) {
    Start(2);
    // The caption fades out first (0.5 s), the black is already there; then the fade-in (0.5 s).
    engine().RunFor(1.2);
    EXPECT_EQ(Shown(), "slide_0");
    EXPECT_EQ(engine::UI::ReadText("Slideshow/Text"), "Slide 0");
    EXPECT_FLOAT_EQ(engine::UI::Find<engine::Image>("Slideshow/Black").alpha(), 0.0f);
    // Now 6.2 s in: the hold ran from about 1.0 to 6.0 s, and the old picture stays up while the
    // change begins. At 7.5 s the next one is in place.
    engine().RunFor(5.0);
    EXPECT_EQ(Shown(), "slide_0") << "5 s on show";
    engine().RunFor(1.3);
    EXPECT_EQ(Shown(), "slide_1");
    EXPECT_EQ(engine::UI::ReadText("Slideshow/Text"), "") << "past the last caption: none";
    EXPECT_EQ(_completed, 0);
    ASSERT_TRUE(engine().RunUntil([&] { return _completed > 0; }, 1000));
    // Two more frames give a repeated callback the chance to be counted and let the object's
    // destruction take effect.
    engine().RunFrames(2);
    EXPECT_EQ(_completed, 1);
    EXPECT_EQ(engine::UI::TryFindObject("Slideshow"), nullptr) << "the player destroys its object";
}

TEST_F(SplashScreenPlayerTest, ATapShowsTheHintAndASecondTapSkipsThePicture) {
    auto& player = Start(3);
    // Lies within the first 0.5 s, while the opening fade runs, so the tap below meets a player
    // that is still swapping.
    engine().RunFor(0.2);
    ASSERT_TRUE(player.IsSwappingImages());
    Tap();  // during a fade: the hint only
    EXPECT_TRUE(player.IsShowingSkipText());
    // Long enough for the opening fades to end, yet short of the 3 s after which the hint would
    // fade.
    engine().RunFor(2.0);
    EXPECT_EQ(Shown(), "slide_0");
    EXPECT_FLOAT_EQ(HintAlpha(), 1.0f);
    ASSERT_FALSE(player.IsSwappingImages());
    Tap();  // the hint shows and no fade runs: on to the next picture, the hint hidden
    // The index moves on with the tap itself, but the new picture appears after the fades, hence
    // the 1.2 s wait before Shown is checked.
    EXPECT_EQ(player.CurrentIndex(), 1);
    EXPECT_FALSE(player.IsShowingSkipText());
    EXPECT_FLOAT_EQ(HintAlpha(), 0.0f);
    engine().RunFor(1.2);
    EXPECT_EQ(Shown(), "slide_1");

    // A hint left alone fades after 3 s; the next tap then only shows it again.
    Tap();
    // Covers the 3 s the hint stays and the fade that follows.
    engine().RunFor(3.6);
    EXPECT_FALSE(player.IsShowingSkipText());
    EXPECT_FLOAT_EQ(HintAlpha(), 0.0f);
    Tap();
    EXPECT_EQ(player.CurrentIndex(), 1);

    // Skipping the last picture ends the slideshow.
    Tap();
    ASSERT_EQ(player.CurrentIndex(), 2);
    // Waits out the change to the last picture, since a tap during a fade brings up the hint
    // without skipping.
    engine().RunFor(1.2);
    // The skip before this hid the hint, so it takes two taps: one to show it again, one to skip.
    // The second ends the slideshow, after which the player reference must not be used.
    Tap();
    Tap();
    engine().RunFrames(2);
    EXPECT_EQ(_completed, 1);
    EXPECT_EQ(engine::UI::TryFindObject("Slideshow"), nullptr);
}

}  // namespace
}  // namespace vxc::testing
