/*
 * Drives scene transitions through LoadSceneManager frame by frame and checks which scenes are
 * loaded, which music plays and what SceneLoader reports. A transition unloads its source, loads
 * its target, makes it active and then sends a done event, on which the music changes. The fixture
 * registers the scenes, Boot() loads the boot scene, whose set-up creates the manager, and
 * Settle() runs frames until the loader is idle. A Journal member records the loader's events from
 * the start, so tests that compare exact lines call Mark() first.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/flow/SceneLoader.h"
#include "core/screens/ScreenManager.h"
#include "engine/Device.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/ClientScenes.h"

namespace vxc {
namespace {

using engine::SceneManager;
using engine::Screen;
using Scenes = SceneLoader::Scenes;

// What the loader reported, each line stamped with the frame relative to a mark.
class Journal {
public:
    // The handlers capture this, so a Journal must stay at one address while it is subscribed.
    Journal()
        : _progress(SceneLoader::OnSceneLoadProgress,
                    [this](float p) { Add(fmt::format("progress {}", p)); }),
          _done(SceneLoader::OnSceneLoadDone, [this](Scenes s) { Add("done", s); }),
          _unloaded(SceneLoader::OnSceneUnloadDone, [this](Scenes s) { Add("unloaded", s); }),
          _active(SceneLoader::OnSceneMadeActive, [this](Scenes s) { Add("active", s); }) {}

    // The current frame becomes frame 0, and earlier lines, such as those of the boot, are
    // dropped.
    void Mark() {
        _mark = engine::Time::frameCount();
        _lines.clear();
    }
    const std::vector<std::string>& Lines() const { return _lines; }
    // Matches part of a line, so "done" counts the done events of any scene, while "done
    // MenuScene_Mobile" counts those of one scene, whatever the frame stamp.
    int Count(const std::string& text) const {
        int count = 0;
        for (const auto& line : _lines) count += line.find(text) != std::string::npos;
        return count;
    }

private:
    void Add(const std::string& what, Scenes scene) {
        Add(what + " " + std::string(SceneLoader::SceneName(scene)));
    }
    void Add(const std::string& what) {
        _lines.push_back(fmt::format("{} {}", engine::Time::frameCount() - _mark, what));
    }

    std::int64_t _mark = 0;
    std::vector<std::string> _lines;
    // Declared last so that the handlers find _mark and _lines constructed, and so that both
    // outlive the subscriptions.
    engine::Subscription _progress, _done, _unloaded, _active;
};

// A temporary data directory: the audio manager stores the player's mute setting.
class SceneFlowTest : public testing::StateFixture {
protected:
    SceneFlowTest() {
        // The boot scene holds the scene manager, as the app's does.
        testing::RegisterClientScenes(
            {{testing::BOOT_SCENE,
              [] { engine::GameObject::Create("Managers").AddComponent<LoadSceneManager>(); }}});
    }
    // The start-up sequence: the boot scene in single mode, then whatever its managers do.
    void Boot() {
        auto operation = SceneManager::LoadSceneAsync(testing::BOOT_SCENE, engine::LoadSceneMode::Single);
        ASSERT_TRUE(operation);
        // A failed ASSERT leaves this helper but not the calling test. The limit turns a load that
        // never completes into a failure instead of a hang.
        ASSERT_TRUE(engine().RunUntil([&] { return operation->isDone(); }, 10));
        Settle();
    }
    // Runs until the loader is idle and its done events went out.
    void Settle() {
        ASSERT_TRUE(engine().RunUntil([] { return !SceneLoader::IsLoading(); }, 200));
        // IsLoading() turns false a frame before the done event, and the music step waits for that
        // event.
        engine().RunFrames(2);
    }
    // Counts copies by name, which reveals a scene that was loaded twice; a yes-or-no check such
    // as IsSceneLoaded() cannot.
    static int LoadedCount(const std::string& name) {
        int count = 0;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            count += SceneManager::GetSceneAt(i).name() == name;
        return count;
    }
    static AudioManager& Audio() { return *AudioManager::Instance(); }
    static LoadSceneManager& Manager() { return *LoadSceneManager::Instance(); }

    Journal _journal;
};

TEST_F(SceneFlowTest, APhoneBootsIntoTheMenuWithMenuMusic) {
    Boot();
    // The test sets no screen size, so the fixture's default must count as a phone.
    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::MenuScene_Mobile);
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(Scenes::BootScene));
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMenu));
    EXPECT_EQ(Audio().PlayCount(SoundType::MusicMenu), 1);
}

TEST_F(SceneFlowTest, ATabletStaysInTheBootScene) {
    // Set before Boot(), because whether to go on to the menu is decided during start-up.
    Screen::SetSize(1080, 1920);
    Screen::SetDpi(0);
    Boot();
    // An idle loader ends Settle() quickly, so further frames give a late menu load the chance to
    // show up.
    engine().RunFrames(10);
    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::BootScene);
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(Scenes::MenuScene_Mobile));
    // The boot scene was loaded through SceneManager directly, and the loader sends no done event
    // for that.
    EXPECT_EQ(_journal.Count("done"), 0);
}

TEST_F(SceneFlowTest, IsTabletMeasuresTheDiagonalInInches) {
    struct Case {
        int width, height;
        float dpi;
        bool tablet;
    };
    // The limit of 6.5 in is inclusive: 400 and 960 px at 160 dpi are 2.5 and 6 in, and the root
    // of 6.25 + 36 is 6.5. The screen has to be read on each call, as the size changes between
    // calls.
    const Case cases[] = {
        {1080, 1920, 0.0f, true},     // 0 dpi counts as 160: 6.75 x 12 in, 13.8 in
        {1080, 1920, 440.0f, false},  // 5.0 in
        {400, 960, 160.0f, true},     // exactly 6.5 in
        {400, 959, 160.0f, false},    // just below
        {1920, 1080, 440.0f, false},  // landscape, same phone
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        EXPECT_EQ(ScreenManager::Instance()->IsTablet(), c.tablet)
            << c.width << "x" << c.height << " at " << c.dpi;
    }
}

TEST_F(SceneFlowTest, ATransitionUnloadsAtOnceActivatesAtCompletionAndReportsDoneAFrameLater) {
    Boot();
    _journal.Mark();
    Manager().GoMenuToCombat();
    EXPECT_TRUE(SceneLoader::IsLoading());

    engine().RunFrame();
    // On frame 1 the source no longer counts as loaded, though its unloaded event is sent on frame
    // 2.
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(Scenes::MenuScene_Mobile))
        << "the source goes before the target comes";
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(Scenes::CombatScene_Mobile));
    // Advances to frame 4, where the target turns active and loading ends.
    engine().RunFrames(3);
    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::CombatScene_Mobile);
    EXPECT_FALSE(SceneLoader::IsLoading());
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMenu)) << "the music follows the done event";
    engine().RunFrame();
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMatch));
    EXPECT_FALSE(Audio().IsPlaying(SoundType::MusicMenu));

    // Order within a frame counts too: on frame 4 the target is active before progress 1 is
    // reported. Progress 0 is stamped with frame 0 because it is sent inside GoMenuToCombat()
    // itself.
    const std::vector<std::string> expected = {
        "0 progress 0",   "1 progress 0.3",
        "2 progress 0.6", "2 unloaded MenuScene_Mobile",
        "3 progress 0.9", "4 active CombatScene_Mobile",
        "4 progress 1",   "5 done CombatScene_Mobile",
    };
    EXPECT_EQ(_journal.Lines(), expected);
}

TEST_F(SceneFlowTest, EveryTransitionEndsInItsTargetWithItsMusic) {
    Boot();
    struct Step {
        void (LoadSceneManager::*go)();
        Scenes active;
        Scenes gone;
        SoundType music;
    };
    // Each step starts from the scene that the one before left, so the rows cannot be reordered
    // freely. GoBootToTutorial therefore runs from the menu here and must unload it.
    const Step steps[] = {
        {&LoadSceneManager::GoMenuToCombat, Scenes::CombatScene_Mobile, Scenes::MenuScene_Mobile,
         SoundType::MusicMatch},
        {&LoadSceneManager::GoCombatToMenu, Scenes::MenuScene_Mobile, Scenes::CombatScene_Mobile,
         SoundType::MusicMenu},
        {&LoadSceneManager::GoBootToTutorial, Scenes::TutorialCombatScene_Mobile, Scenes::MenuScene_Mobile,
         SoundType::MusicMatch},
        {&LoadSceneManager::GoTutorialToMenu, Scenes::MenuScene_Mobile, Scenes::TutorialCombatScene_Mobile,
         SoundType::MusicMenu},
    };
    for (const auto& step : steps) {
        (Manager().*step.go)();
        Settle();
        EXPECT_EQ(SceneLoader::GetActiveScene(), step.active);
        EXPECT_FALSE(SceneLoader::IsSceneLoaded(step.gone));
        EXPECT_EQ(SceneManager::sceneCount(), 2) << "the boot scene and the target";
        EXPECT_TRUE(Audio().IsPlaying(step.music));
    }
    // Menu music starts at boot and on the two returns to the menu; match music starts for combat
    // and for the tutorial.
    EXPECT_EQ(Audio().PlayCount(SoundType::MusicMenu), 3);
    EXPECT_EQ(Audio().PlayCount(SoundType::MusicMatch), 2);
}

TEST_F(SceneFlowTest, MusicStepsNeverRestartAPlayingTrack) {
    Boot();
    // The lobby track starts beside the menu track, which keeps playing, so the menu step below
    // has nothing to start.
    Audio().Play(SoundType::MusicLobby);
    Manager().SetUpMenuScene();  // the menu reached a second time
    EXPECT_EQ(Audio().PlayCount(SoundType::MusicMenu), 1);
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicLobby)) << "the menu step leaves the lobby track alone";

    Manager().PlayAmbience();
    // The match step, unlike the menu step, stops the other two tracks.
    Manager().SetUpMatchScene();
    EXPECT_FALSE(Audio().IsPlaying(SoundType::MusicLobby));
    EXPECT_FALSE(Audio().IsPlaying(SoundType::MusicMenu));
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMatch));
    EXPECT_EQ(Audio().PlayCount(SoundType::MusicMatch), 1);
}

TEST_F(SceneFlowTest, ARequestDuringALoadIsQueuedAndEndsInItsTarget) {
    Boot();
    _journal.Mark();
    Manager().GoMenuToCombat();
    // Two frames in, the menu scene is gone and the combat scene is not there yet, so carrying out
    // the next request at once would find no combat scene to unload.
    engine().RunFrames(2);
    Manager().GoCombatToMenu();  // the combat scene is still loading
    Settle();

    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::MenuScene_Mobile);
    EXPECT_FALSE(SceneLoader::IsSceneLoaded(Scenes::CombatScene_Mobile));
    EXPECT_EQ(LoadedCount(testing::MENU_SCENE), 1);
    EXPECT_EQ(_journal.Count("done CombatScene_Mobile"), 1);
    EXPECT_EQ(_journal.Count("done MenuScene_Mobile"), 1);
    // The first transition still runs to its end, with its own done event and music, before the
    // queued one replaces it.
    EXPECT_EQ(Audio().PlayCount(SoundType::MusicMatch), 1);
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMenu));
    EXPECT_FALSE(Audio().IsPlaying(SoundType::MusicMatch));
}

TEST_F(SceneFlowTest, ARepeatedRequestDuringALoadJoinsIt) {
    Boot();
    _journal.Mark();
    Manager().GoMenuToCombat();
    engine().RunFrame();
    Manager().GoMenuToCombat();  // a second screen asks for the same transition
    Settle();

    EXPECT_EQ(LoadedCount(testing::COMBAT_SCENE), 1);
    // Were the second request queued instead of joined, a second done event would follow.
    EXPECT_EQ(_journal.Count("done"), 1);
    EXPECT_EQ(Audio().PlayCount(SoundType::MusicMatch), 1);
}

// A transition asked between a load's completion and its done event gets its music step with
// its own load, not with the earlier one's done event.
TEST_F(SceneFlowTest, ADoneHandlerRunsForItsOwnLoadOnly) {
    Boot();
    // The active event comes a frame before the done event, so this handler asks for the menu
    // exactly in that gap.
    engine::Subscription back(SceneLoader::OnSceneMadeActive, [this](Scenes scene) {
        if (scene == Scenes::CombatScene_Mobile) Manager().GoCombatToMenu();
    });
    Manager().GoMenuToCombat();
    ASSERT_TRUE(engine().RunUntil([this] { return _journal.Count("done CombatScene_Mobile") == 1; }, 50));
    // The menu request is already pending here, yet combat's done event still starts the match
    // music.
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMatch));
    EXPECT_FALSE(Audio().IsPlaying(SoundType::MusicMenu));

    back.Reset();
    Settle();
    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::MenuScene_Mobile);
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMenu));
    EXPECT_FALSE(Audio().IsPlaying(SoundType::MusicMatch));
}

// The first scene loads the boot scene in single mode; the loader must survive that.
TEST_F(SceneFlowTest, SplashToBootLoadsTheBootSceneAloneAndTheLoaderGoesOn) {
    engine::LogCapture log;
    LoadSceneManager* manager = LoadSceneManager::Instance();  // not in a scene yet: goes to the menu
    // Lets the menu load end, so that its events fall before Mark() and the next request does not
    // have to queue behind it.
    Settle();
    _journal.Mark();
    manager->GoSplashToBoot();
    Settle();
    EXPECT_TRUE(log.Contains(LoadSceneManager::LOG_SPLASH_TO_BOOT));
    // The single mode load removed the menu scene. The boot scene's set-up adds another
    // LoadSceneManager, but the menu is not loaded again as it is in Boot().
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), testing::BOOT_SCENE);
    EXPECT_EQ(_journal.Count("done BootScene"), 1);
    EXPECT_EQ(_journal.Count("progress 1"), 1) << "the load routine saw its load finish";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "[SceneLoader]")) << log.Text();

    // The pointer obtained before the load is used again, so that manager has to outlive the scene
    // change.
    manager->GoBootToMenu();
    Settle();
    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::MenuScene_Mobile);
}

TEST_F(SceneFlowTest, UnloadsReportTheirOwnSceneAndAnUnloadedSceneReportsNothing) {
    Boot();
    // Unlike the transitions, this call leaves the menu scene loaded, so two scenes can be
    // unloaded in the same frame.
    SceneLoader::LoadScene(Scenes::CombatScene_Mobile, true, false);
    Settle();
    _journal.Mark();
    SceneLoader::UnloadScene(Scenes::TutorialCombatScene_Mobile);  // not loaded
    SceneLoader::UnloadScene(Scenes::MenuScene_Mobile);
    SceneLoader::UnloadScene(Scenes::CombatScene_Mobile);
    engine().RunFrames(3);
    // Both events fall on one frame, so each must carry its own scene, in the order of the
    // requests.
    const std::vector<std::string> expected = {"2 unloaded MenuScene_Mobile",
                                               "2 unloaded CombatScene_Mobile"};
    EXPECT_EQ(_journal.Lines(), expected);
}

TEST_F(SceneFlowTest, AThrowingHandlerDoesNotStallTheLoader) {
    Boot();
    engine::LogCapture log;
    // Throws on each progress report, beginning with the one sent inside GoMenuToCombat();
    // uncaught, that exception would reach the caller and end the transition.
    engine::Subscription faulty(SceneLoader::OnSceneLoadProgress,
                                [](float) { throw std::runtime_error("boom"); });
    Manager().GoMenuToCombat();
    Settle();
    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::CombatScene_Mobile);
    EXPECT_TRUE(Audio().IsPlaying(SoundType::MusicMatch));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnSceneLoadProgress: a handler threw: boom"));
}

TEST_F(SceneFlowTest, SceneNamesAndTypes) {
    using Type = SceneLoader::SceneType;
    EXPECT_EQ(SceneLoader::GetScene(Type::SplashScreen), Scenes::SplashScreenScene_Mobile);
    EXPECT_EQ(SceneLoader::GetScene(Type::BootScene), Scenes::BootScene);
    EXPECT_EQ(SceneLoader::GetScene(Type::MenuScene), Scenes::MenuScene_Mobile);
    EXPECT_EQ(SceneLoader::GetScene(Type::CombatScene), Scenes::CombatScene_Mobile);
    EXPECT_EQ(SceneLoader::GetScene(Type::Tutorial), Scenes::TutorialCombatScene_Mobile);
    // Values that match no scene type fall back to the boot scene instead of failing.
    for (int outside : {-1, 5, 99})
        EXPECT_EQ(SceneLoader::GetScene(static_cast<Type>(outside)), Scenes::BootScene);

    // The engine's first scene names no member, so it reads as the boot scene.
    EXPECT_EQ(SceneLoader::GetActiveScene(), Scenes::BootScene);
    EXPECT_TRUE(SceneLoader::IsSceneLoaded(Scenes::BootScene));
    // Manager() creates the manager here, as no boot scene was loaded. No frame runs afterwards,
    // so a load that it starts cannot complete and change the answers.
    EXPECT_FALSE(Manager().IsSceneLoaded(Scenes::CombatScene_Mobile));
    EXPECT_EQ(SceneLoader::ParseScene("TutorialCombatScene_Web"), Scenes::TutorialCombatScene_Web);
    // Names are matched with case, and an unknown name falls back to the boot scene.
    EXPECT_EQ(SceneLoader::ParseScene("menuscene_mobile"), Scenes::BootScene);
}

}  // namespace
}  // namespace vxc
