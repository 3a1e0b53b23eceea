/*
 * Checks how game objects form a tree: who holds whom, in which order, and what follows for
 * references, activity, component lookups and transforms. The tests build small trees with
 * GameObject::Create, change them and read them back through indices, names and paths. Marker
 * components carry a number that tells which one a lookup chose, and a Probe writes its hooks to
 * the fixture's journal. Destroy takes effect once a frame has run, DestroyImmediate at once, so
 * tests using Destroy run a frame before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "tests/engine/Probe.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

using testing::Journal;
using testing::Probe;

class HierarchyTest : public vxc::testing::EngineFixture {
protected:
    Journal journal;
};

// The value tells markers apart, so a lookup test can say which component it got and not just that
// it got one.
struct Marker : Component {
    explicit Marker(int v = 0) : value(v) {}
    int value;
};
struct SpecialMarker : Marker {
    using Marker::Marker;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(HierarchyTest, RefReadsEmptyOnceTheTargetIsDestroyed) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B", &a);
    auto& marker = b.AddComponent<Marker>();
    Ref<GameObject> aRef(a), bRef(b), again(a);
    Ref<Component> markerRef(marker);
    Ref<Marker> typed(marker);

    EXPECT_TRUE(aRef == again);
    EXPECT_FALSE(aRef == bRef);
    EXPECT_TRUE(markerRef == typed);
    // The target is a plain Marker, so the cast down fails and gives an empty Ref, while the cast
    // to its real type keeps the same object.
    EXPECT_EQ(RefCast<SpecialMarker>(markerRef), nullptr);
    EXPECT_EQ(RefCast<Marker>(markerRef).Get(), &marker);

    Object::Destroy(a);
    EXPECT_TRUE(aRef) << "deferred until the frame ends";
    engine().RunFrame();
    // Destroy was asked for A alone; B goes as its child and the marker as a component of B.
    for (bool alive : {static_cast<bool>(aRef), static_cast<bool>(bRef), static_cast<bool>(markerRef)}) {
        EXPECT_FALSE(alive);
    }
    EXPECT_TRUE(aRef == nullptr);
    EXPECT_TRUE(aRef == bRef) << "every destroyed Ref counts as none";
    EXPECT_THROW(aRef->name(), std::logic_error);

    auto& c = GameObject::Create("C");
    Ref<GameObject> cRef(c);
    Object::DestroyImmediate(c);
    EXPECT_FALSE(cRef);
}

TEST_F(HierarchyTest, ChildrenKeepOrderAndMoveBetweenParents) {
    auto& root = GameObject::Create("Root");
    auto& a = GameObject::Create("A", &root);
    auto& b = GameObject::Create("B", &root);
    auto& c = GameObject::Create("C", &root);
    auto names = [&] {
        std::string joined;
        for (int i = 0; i < root.childCount(); ++i) joined += root.GetChild(i).name();
        return joined;
    };
    EXPECT_EQ(names(), "ABC");
    a.SetAsLastSibling();
    EXPECT_EQ(names(), "BCA");
    a.SetSiblingIndex(0);
    EXPECT_EQ(names(), "ABC");
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    EXPECT_THROW(root.GetChild(3), std::out_of_range);

    auto& other = GameObject::Create("Other");
    b.SetParent(&other);
    EXPECT_EQ(names(), "AC");
    EXPECT_EQ(b.parent(), &other);
    // Without a parent the object becomes a root of the active scene, which then counts Root,
    // Other and B.
    b.SetParent(nullptr);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(b.scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 3);

    LogCapture log;
    // A sits below Root, so this would close a loop. The call logs an error and leaves Root where
    // it was.
    root.SetParent(&a);
    EXPECT_EQ(root.parent(), nullptr) << "an object cannot go under its own child";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot go under itself"));
}

// Removals leave gaps that later reads close: whatever mix of removals, moves and reads,
// the rest keep their order and their indices.
TEST_F(HierarchyTest, SiblingsLeftAfterRemovalsKeepTheirOrderAndIndices) {
    auto& root = GameObject::Create("Root");
    std::vector<Ref<GameObject>> cells;
    // Twelve children, a to l. cells keeps a Ref to each by letter, so cells[c - 'a'] finds one
    // later without searching the list.
    for (char name = 'a'; name <= 'l'; ++name)
        cells.emplace_back(GameObject::Create(std::string(1, name), &root));
    // Reads every child by index and checks that the child reports the same index back, so each
    // call tests both directions of the mapping.
    auto names = [&] {
        std::string joined;
        for (int i = 0; i < root.childCount(); ++i) {
            GameObject& child = root.GetChild(i);
            joined += child.name();
            EXPECT_EQ(child.GetSiblingIndex(), i) << child.name();
        }
        return joined;
    };

    for (char name : std::string("bdefk")) Object::Destroy(root.FindChild(std::string(1, name)));
    engine().RunFrame();
    EXPECT_EQ(root.childCount(), 7);
    EXPECT_EQ(names(), "acghijl");

    // Removed and moved without a read in between, then added after the gaps.
    Object::DestroyImmediate(root.FindChild("a"));
    // Step by step: without a the list is cghijl, l moved to 1 gives clghij, dropping h and adding
    // m gives clgijm, and c leaving for Away gives lgijm.
    root.FindChild("l")->SetSiblingIndex(1);
    Object::DestroyImmediate(root.FindChild("h"));
    GameObject::Create("m", &root);
    auto& away = GameObject::Create("Away");
    root.FindChild("c")->SetParent(&away);
    EXPECT_EQ(root.childCount(), 5);
    EXPECT_EQ(names(), "lgijm");
    EXPECT_EQ(away.GetChild(0).name(), "c");

    // A parent that only gains and loses children stays as large as what it holds.
    for (int round = 0; round < 200; ++round) {
        Object::DestroyImmediate(GameObject::Create("Spark", &root));
    }
    EXPECT_EQ(names(), "lgijm");
    EXPECT_EQ(root.FindChild("m")->GetSiblingIndex(), 4);

    // Emptied from the front, the way a screen clears a grid: the rest keep their order at
    // every step (a gap right behind the first one included), and the list takes new ones.
    Object::DestroyImmediate(cells['g' - 'a'].Get());
    // With g already gone, a gap lies right behind l. Removing l then joins both into one stretch
    // at the front, and i must become the first child.
    Object::DestroyImmediate(cells['l' - 'a'].Get());
    std::string left = "ijm";
    while (root.childCount() > 0) {
        EXPECT_EQ(names(), left);
        Object::DestroyImmediate(root.GetChild(0));
        left.erase(0, 1);
    }
    GameObject::Create("n", &root);
    GameObject::Create("o", &root).SetAsFirstSibling();
    EXPECT_EQ(names(), "on");

    // Many emptied from the front with a few gaps further on, then one added without a read
    // in between: the front is dropped while the gaps are still there.
    for (int i = 0; i < 40; ++i) GameObject::Create("p" + std::to_string(i), &root);
    // The list is o, n, p0 to p39, 42 in all. Taking o, n, p0 to p29 and p35 leaves 9, and q makes
    // 10. p30 to p34 hold indices 0 to 4, so p36 comes to 5 across the gap that p35 left.
    Object::DestroyImmediate(root.FindChild("o"));
    Object::DestroyImmediate(root.FindChild("n"));
    for (int i = 0; i < 30; ++i) Object::DestroyImmediate(root.FindChild("p" + std::to_string(i)));
    Object::DestroyImmediate(root.FindChild("p35"));
    GameObject::Create("q", &root);
    EXPECT_EQ(root.childCount(), 10);
    EXPECT_EQ(root.GetChild(0).name(), "p30");
    EXPECT_EQ(root.GetChild(9).name(), "q");
    EXPECT_EQ(root.FindChild("p36")->GetSiblingIndex(), 5);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    auto& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    auto& object = GameObject::Create("Object");
    object.AddComponent<Probe>(journal, "O");
    journal.Take();
    // Object stays active in itself; it is the inactive parent that turns it off, so moving it out
    // again is enough to enable it, without SetActive.
    object.SetParent(&hidden);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"O.OnDisable"}));
    object.SetParent(nullptr);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"O.OnEnable"}));
}

TEST_F(HierarchyTest, FindByPathWalksChildNames) {
    auto& root = GameObject::Create("Root");
    auto& panel = GameObject::Create("Panel", &root);
    auto& button = GameObject::Create("Button", &panel);
    GameObject::Create("Label", &button).SetActive(false);
    struct Case {
        std::string path;
        std::string found;  // "" for none
    };
    // Each part between slashes must name a direct child of the object reached so far. An empty
    // part matches nothing, so a leading, trailing or doubled slash makes the whole path fail.
    for (const Case& test : std::vector<Case>{{"Panel", "Panel"},
                                              {"Panel/Button", "Button"},
                                              {"Panel/Button/Label", "Label"},  // inactive ones count
                                              {"Panel/Missing", ""},
                                              {"Button", ""},  // not a direct child
                                              {"", ""},
                                              {"Panel//Button", ""},
                                              {"/Panel", ""},
                                              {"Panel/", ""}}) {
        GameObject* found = root.FindByPath(test.path);
        EXPECT_EQ(found ? found->name() : "", test.found) << "path \"" << test.path << "\"";
    }
}

TEST_F(HierarchyTest, ComponentLookupsFollowTheHierarchyAndActivity) {
    auto& root = GameObject::Create("Root");
    auto& mid = GameObject::Create("Mid", &root);
    auto& leaf = GameObject::Create("Leaf", &mid);
    root.AddComponent<Marker>(1);
    auto& inactive = GameObject::Create("Inactive", &root);
    inactive.AddComponent<SpecialMarker>(2);
    inactive.SetActive(false);
    leaf.AddComponent<SpecialMarker>(3);
    leaf.AddComponent<Marker>(4);

    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 1) << "self first";
    EXPECT_EQ(root.GetComponentInChildren<SpecialMarker>()->value, 3) << "skips inactive objects";
    EXPECT_EQ(root.GetComponentInChildren<SpecialMarker>(true)->value, 3)
        << "depth first: Mid/Leaf before Inactive";
    // Values 1, 3 and 4 sit on active objects; passing true adds the 2 on Inactive.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 3u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 4u);
    EXPECT_EQ(leaf.GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(leaf.GetComponent<Marker>()->value, 3) << "first in the order added";
    EXPECT_EQ(mid.GetComponentInParent<Marker>()->value, 1) << "nearest ancestor";
    EXPECT_EQ(leaf.GetComponentInParent<Marker>()->value, 3) << "self first";
    EXPECT_EQ(mid.GetComponent<Marker>(), nullptr);
}

TEST_F(HierarchyTest, FindFirstObjectByTypeTakesTheFirstActiveAndEnabled) {
    // One marker is disabled on an active object, the other enabled on an inactive one; either is
    // enough to be passed over.
    auto& disabled = GameObject::Create("Disabled").AddComponent<Marker>(1);
    disabled.SetEnabled(false);
    auto& hidden = GameObject::Create("Hidden");
    hidden.AddComponent<Marker>(2);
    hidden.SetActive(false);
    EXPECT_EQ(GameObject::FindFirstObjectByType<Marker>(), nullptr);

    auto& kept = GameObject::Create("Kept");
    kept.AddComponent<Marker>(3);
    // Kept was made before Plain, so creation order alone would give 3. Marking it to outlive
    // scene loads puts it behind the loaded scenes in the search.
    Object::DontDestroyOnLoad(kept);
    GameObject::Create("Plain").AddComponent<Marker>(4);
    EXPECT_EQ(GameObject::FindFirstObjectByType<Marker>()->value, 4)
        << "loaded scenes before the kept objects";
    EXPECT_EQ(GameObject::FindFirstObjectByType<SpecialMarker>(), nullptr);
}

TEST_F(HierarchyTest, WorldTransformComposesTheParents) {
    auto& parent = GameObject::Create("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = GameObject::Create("Child", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // The child's offset is scaled, rotated, then moved: (1,0,0) doubles to (2,0,0), turns 90
    // degrees about z to (0,2,0) and lands at (10,2,0).
    ExpectNear(child.transform().position(), {10, 2, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    ExpectNear(child.transform().eulerAngles(), {0, 0, 90});

    child.SetParent(nullptr);  // keeps its world placement
    ExpectNear(child.transform().localPosition(), {10, 2, 0});
    ExpectNear(child.transform().localScale(), {2, 2, 2});
    ExpectNear(child.transform().localEulerAngles(), {0, 0, 90});

    child.transform().SetPosition({10, 4, 0});
    // The inverse way: the world point (10,4,0) is (0,4,0) from the parent, turned back by 90
    // degrees (4,0,0), and halved (2,0,0).
    child.SetParent(&parent, true);
    ExpectNear(child.transform().localPosition(), {2, 0, 0});

    auto& rect = GameObject::Create("Rect", nullptr, true);
    ASSERT_NE(rect.rectTransform(), nullptr);
    rect.rectTransform()->SetAnchoredPosition({5, 6});
    EXPECT_EQ(rect.transform().localPosition(), (Vector3{5, 6, 0}));
    EXPECT_EQ(parent.rectTransform(), nullptr);
}

TEST_F(HierarchyTest, EulerAnglesRoundTripThroughQuaternions) {
    // The angles lie from 0 up to 360, since the values are compared as they are: 350 coming back
    // as -10 would fail although it is the same rotation.
    for (Vector3 angles : {Vector3{0, 0, 0}, Vector3{30, 0, 0}, Vector3{0, 45, 0}, Vector3{10, 20, 30},
                           Vector3{350, 270, 5}}) {
        ExpectNear(Quaternion::Euler(angles).EulerAngles(), angles);
    }
}

}  // namespace
}  // namespace vxc::engine
