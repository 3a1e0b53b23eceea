/*
 * Checks the life of a SceneSingleton: which object becomes the instance, when Init runs and when
 * a lookup gives null. Instance() returns the current manager or creates one, while Exist() merely
 * asks. Small manager types count their Init calls, and the tests compare those counts after scene
 * loads, destruction, quitting and a change of engine. The count tells an instance that was merely
 * replaced from a type whose state was reset, for which Init runs again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/flow/SceneSingleton.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace vxc {
namespace {

using engine::GameObject;
using engine::SceneManager;

// A manager that counts its set-ups; the count lives across engines, like the type's state.
class ProbeManager final : public SceneSingleton<ProbeManager> {
public:
    static inline int initCount = 0;

protected:
    void Init() override { ++initCount; }
};

class SceneBoundManager final : public SceneSingleton<SceneBoundManager> {
public:
    // Passing false ties the object to its scene, while the default moves it to DontDestroyOnLoad.
    SceneBoundManager() : SceneSingleton(false) {}
    static inline int initCount = 0;

protected:
    void Init() override { ++initCount; }
};

// No test gives this type an instance before quitting, so a non-null lookup could come only from
// creating one.
class NeverMadeManager final : public SceneSingleton<NeverMadeManager> {
protected:
    void Init() override {}
};

// Looks a manager up while the engine tears everything down.
class QuitWatcher final : public engine::Component {
public:
    // lookedUp proves that OnDestroy ran, and foundOne starts true so that false must come from
    // the lookup.
    static inline bool lookedUp = false;
    static inline bool foundOne = true;

protected:
    void OnDestroy() override {
        lookedUp = true;
        foundOne = NeverMadeManager::Instance() != nullptr;
    }
};

class SceneSingletonTest : public testing::EngineFixture {
protected:
    // The counters are static and would otherwise keep their values from the previous test.
    SceneSingletonTest() {
        ProbeManager::initCount = 0;
        SceneBoundManager::initCount = 0;
        SceneManager::RegisterScene("Level", [](engine::Scene&) {});
    }

    void LoadSingle(const std::string& name) {
        auto operation = SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
        ASSERT_TRUE(operation);
        ASSERT_TRUE(engine().RunUntil([&] { return operation->isDone(); }, 10));
        engine().RunFrame();
    }
};

TEST_F(SceneSingletonTest, FirstAccessCreatesAnObjectNamedAfterTheTypeAndInitsOnce) {
    ProbeManager* manager = ProbeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "ProbeManager");
    EXPECT_EQ(manager->gameObject().scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(ProbeManager::initCount, 1);
    EXPECT_TRUE(ProbeManager::Exist());

    EXPECT_EQ(ProbeManager::Instance(), manager);
    LoadSingle("Level");
    EXPECT_EQ(ProbeManager::Instance(), manager);
    EXPECT_EQ(ProbeManager::initCount, 1);
}

TEST_F(SceneSingletonTest, AManagerOfTheSceneIsTheInstanceAndADuplicateDestroysItself) {
    SceneManager::RegisterScene("Managers", [](engine::Scene&) {
        GameObject::Create("Audio").AddComponent<ProbeManager>();
        GameObject::Create("AudioCopy").AddComponent<ProbeManager>();
    });
    LoadSingle("Managers");
    // Asked before Instance() is called: a component placed in a scene is set up as the scene
    // loads, not on first access.
    EXPECT_EQ(ProbeManager::initCount, 1);

    ProbeManager* manager = ProbeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "Audio");
    EXPECT_EQ(manager->gameObject().scene().name(), "DontDestroyOnLoad");

    // The copy's component went at once; its object stays where it was.
    GameObject* copy = SceneManager::GetActiveScene().GetRootGameObjects().at(0);
    ASSERT_EQ(copy->name(), "AudioCopy");
    EXPECT_EQ(copy->GetComponent<ProbeManager>(), nullptr);
    EXPECT_EQ(ProbeManager::initCount, 1);
}

TEST_F(SceneSingletonTest, AReplacementOfADestroyedInstanceIsAdoptedWithoutASecondInit) {
    engine::Ref<ProbeManager> first(ProbeManager::Instance());
    engine::Object::Destroy(first->gameObject());
    // A frame runs before Exist() is asked; DestroyInstance() in the next test takes effect
    // without one.
    engine().RunFrame();
    EXPECT_FALSE(ProbeManager::Exist());

    auto& replacement = GameObject::Create("Replacement").AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), &replacement);
    // That Init has run is remembered per type and outlives the object, so anything Init sets on
    // the object itself is not repeated for the replacement.
    EXPECT_EQ(ProbeManager::initCount, 1);
}

TEST_F(SceneSingletonTest, DestroyInstanceResetsSoTheNextAccessInitsAgain) {
    ProbeManager* first = ProbeManager::Instance();
    // The Ref reads false once its object is gone, while the raw pointer first must not be used
    // after DestroyInstance().
    engine::Ref<GameObject> firstObject(first->gameObject());
    first->DestroyInstance();
    EXPECT_FALSE(firstObject);
    EXPECT_FALSE(ProbeManager::Exist());

    ProbeManager* second = ProbeManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ProbeManager::initCount, 2);
    EXPECT_TRUE(ProbeManager::Exist());
}

TEST_F(SceneSingletonTest, AnInstanceNotKeptAcrossScenesIsReplacedWithoutASecondInit) {
    SceneBoundManager* first = SceneBoundManager::Instance();
    EXPECT_EQ(first->gameObject().scene().name(), engine::Engine::INITIAL_SCENE_NAME);
    LoadSingle("Level");
    EXPECT_FALSE(SceneBoundManager::Exist());

    SceneBoundManager* second = SceneBoundManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject().scene().name(), "Level");
    // Losing the instance with its scene is not a reset, in contrast to DestroyInstance().
    EXPECT_EQ(SceneBoundManager::initCount, 1);
}

TEST_F(SceneSingletonTest, NothingIsFoundOrCreatedOnceQuittingBegan) {
    ProbeManager* manager = ProbeManager::Instance();
    ASSERT_NE(manager, nullptr);
    GameObject::Create("Watcher").AddComponent<QuitWatcher>();
    QuitWatcher::lookedUp = false;

    engine().Quit();
    EXPECT_TRUE(QuitWatcher::lookedUp);
    EXPECT_FALSE(QuitWatcher::foundOne);
    // Null even for a type that had an instance, and the count below shows that no new one was set
    // up.
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(NeverMadeManager::Instance(), nullptr);
    EXPECT_EQ(ProbeManager::initCount, 1);
}

// Per-type state belongs to one engine: the next engine sets the manager up afresh.
TEST(SceneSingletonEnginesTest, ANewEngineStartsWithoutAnInstance) {
    // No fixture runs here, as it would bring an engine of its own, so the counter is reset by
    // hand.
    ProbeManager::initCount = 0;
    {
        // The inner scope destroys this engine before the second one is built.
        engine::Engine first(std::make_unique<engine::ManualClock>(0.02));
        ASSERT_NE(ProbeManager::Instance(), nullptr);
    }
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    engine::Engine second(std::make_unique<engine::ManualClock>(0.02));
    EXPECT_FALSE(ProbeManager::Exist());
    ASSERT_NE(ProbeManager::Instance(), nullptr);
    // One Init per engine: the end of an engine clears the per-type record that a mere replacement
    // keeps.
    EXPECT_EQ(ProbeManager::initCount, 2);
}

}  // namespace
}  // namespace vxc
