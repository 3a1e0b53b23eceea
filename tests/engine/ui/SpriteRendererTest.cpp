#include <gtest/gtest.h>

#include "engine/ui/Sequence.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/UiFixture.h"

namespace vxc::engine {
namespace {

class SpriteRendererTest : public UiFixture {};

TEST_F(SpriteRendererTest, AYoyoFadeFlickersAndEndsVisibleAndDiesWithItsObject) {
    auto& object = GameObject::Create("Alien");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite("yomamma");
    EXPECT_FALSE(renderer.raycastTarget()) << "a world sprite takes no pointer events";

    // Out, in, out, in over 0.4 s with a linear curve: seen at the middle of each loop.
    clock().SetFrameStep(0.025);
    bool completed = false;
    Tween::Fade(renderer, 0.0f, 0.1f).SetLoops(4, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    const float expected[] = {0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (float alpha : expected) {
        engine().RunFor(0.05);
        EXPECT_NEAR(renderer.alpha(), alpha, 1e-4f);
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(renderer.alpha(), 1.0f);

    // A fade whose object is destroyed is killed without its callbacks.
    bool called = false;
    Tween::Fade(renderer, 0.0f, 1.0f).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    engine().RunFor(0.3);
    Object::Destroy(&object);
    engine().RunFor(1.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace vxc::engine
