/*
 * Checks loading and unloading of scenes and the building of objects from templates. Scenes are
 * registered as builder functions; a load moves on with the frames, runs the builder in its last
 * one and then raises its completed event. Probe components write their hooks to the fixture's
 * journal, so the tests can compare the order of building, hooks and completion. Take empties the
 * journal, which is why it is called just before the part under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "tests/engine/Probe.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

using testing::Journal;
using testing::Probe;
using Entries = std::vector<std::string>;

class SceneManagerTest : public vxc::testing::EngineFixture {
protected:
    // The builders capture this fixture and run only when a load gets to them. They name no scene
    // for their objects: what they create lands in the scene being built, not in the active one.
    SceneManagerTest() {
        SceneManager::RegisterScene(
            "Boot", [this](Scene&) { GameObject::Create("Manager").AddComponent<Probe>(journal, "Boot"); });
        SceneManager::RegisterScene("Menu", [this](Scene& scene) {
            journal.Add("build Menu in " + scene.name());
            GameObject::Create("Canvas").AddComponent<Probe>(journal, "Menu");
        });
    }
    Journal journal;
};

TEST_F(SceneManagerTest, AdditiveLoadRisesOverFramesAndBecomesActiveAtCompletion) {
    auto boot = SceneManager::LoadSceneAsync("Boot");
    engine().RunFrames(4);
    ASSERT_TRUE(boot->isDone());
    journal.Take();

    auto menu = SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
    menu->completed.Subscribe([this](AsyncOperation& op) {
        journal.Add("completed " + std::to_string(op.progress()));
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("Menu"));
    });
    // Progress is read once before any frame and once after each of three frames. It stops at 0.9
    // until the fourth frame builds the scene and completes the load.
    std::vector<float> progress{menu->progress()};
    for (int i = 0; i < 3; ++i) {
        engine().RunFrame();
        progress.push_back(menu->progress());
        EXPECT_FALSE(menu->isDone());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.3f, 0.6f, 0.9f}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");

    journal.Take();
    engine().RunFrame();
    EXPECT_TRUE(menu->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    Entries entries = journal.Take();
    // Boot stays loaded, and its probe writes its own hooks in every frame. Without them the Menu
    // entries stand at the front.
    std::erase_if(entries, [](const std::string& entry) { return entry.starts_with("Boot."); });
    // The event comes after Awake and OnEnable, so a handler finds the new objects awake but not
    // yet started.
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 4),
              (Entries{"build Menu in Menu", "Menu.Awake", "Menu.OnEnable", "completed 1.000000"}));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "Boot");
    EXPECT_EQ(SceneManager::GetSceneByName("Menu").rootCount(), 1);
    EXPECT_EQ(GameObject::Create("Later").scene().name(), "Menu") << "new objects go to the active scene";

    engine().RunFrame();
    entries = journal.Take();
    std::erase_if(entries, [](const std::string& entry) { return entry.starts_with("Boot."); });
    EXPECT_EQ(entries.front(), "Menu.Start") << "built objects start in the next frame";
}

TEST_F(SceneManagerTest, SingleLoadReplacesEveryOtherSceneButTheKeptObjects) {
    auto& kept = GameObject::Create("Kept");
    kept.AddComponent<Probe>(journal, "Kept");
    Object::DontDestroyOnLoad(kept);
    auto& dropped = GameObject::Create("Dropped").AddComponent<Probe>(journal, "Dropped");
    // The reference turns false once its object is destroyed, so it can be tested after the load,
    // when the plain reference may no longer be used.
    Ref<Probe> droppedRef(dropped);
    engine().RunFrame();
    journal.Take();

    auto load = SceneManager::LoadSceneAsync("Menu");
    engine().RunFrames(4);
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(kept.scene().name(), "DontDestroyOnLoad");
    EXPECT_FALSE(kept.IsDestroyed());
    // The scene that holds the kept objects is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    Entries entries = journal.Take();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Dropped.OnDestroy"), entries.end());
}

TEST_F(SceneManagerTest, UnloadDestroysTheSceneAndPassesTheActiveScene) {
    SceneManager::LoadSceneAsync("Boot");
    engine().RunFrames(4);
    // The handler makes Menu active, so that unloading it below has to hand the active scene back
    // to Boot.
    SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive)->completed.Subscribe([](AsyncOperation&) {
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("Menu"));
    });
    engine().RunFrames(4);
    Ref<Probe> canvas(SceneManager::GetSceneByName("Menu").GetRootGameObjects().at(0)->GetComponent<Probe>());
    ASSERT_TRUE(canvas);
    journal.Take();

    EXPECT_EQ(SceneManager::UnloadSceneAsync("Combat"), nullptr) << "not loaded";
    auto unload = SceneManager::UnloadSceneAsync("Menu");
    ASSERT_NE(unload, nullptr);
    // The first unload finishes only in the next frame; asking again before that gives null
    // instead of a second operation.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Menu"), nullptr) << "already unloading";
    engine().RunFrame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(canvas);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").IsValid());

    LogCapture log;
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Boot"), nullptr) << "the last loaded scene stays";
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene named 'Nowhere'"));
}

struct Designed : Component {
    int speed = 0;
    // Tells three cases apart: -1 means Awake has not run, 0 that it ran before the builder set
    // the speed, and the set speed that it ran afterwards.
    int speedAtAwake = -1;
    void Awake() override { speedAtAwake = speed; }
};

TEST_F(SceneManagerTest, TemplatesSetDesignerValuesBeforeAwake) {
    Templates::Register("Button", [](GameObject& holder) -> GameObject& {
        auto& root = GameObject::Create("Button", &holder, true);
        // AddComponent returns before the speed is assigned, so Awake must not run inside it. It
        // has to wait until the whole template is built, for the child as well as for the root.
        root.AddComponent<Designed>().speed = 5;
        GameObject::Create("Label", &root).AddComponent<Designed>().speed = 6;
        return root;
    });
    auto& parent = GameObject::Create("Panel");
    GameObject* button = Templates::Instantiate("Button", &parent);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), &parent);
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(button->GetComponent<Designed>()->speedAtAwake, 5);
    EXPECT_EQ(button->FindByPath("Label")->GetComponent<Designed>()->speedAtAwake, 6);
    // Panel is the one root: the button was moved from the holder to its parent, and the holder is
    // gone.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1) << "no holder left behind";

    auto& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    GameObject* asleep = Templates::Instantiate("Button", &hidden);
    EXPECT_EQ(asleep->GetComponent<Designed>()->speedAtAwake, -1) << "no Awake under an inactive parent";

    LogCapture log;
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template named 'Missing'"));
}

}  // namespace
}  // namespace vxc::engine
