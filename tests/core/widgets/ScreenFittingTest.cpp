// The components that fit objects to the screen, on the manual clock, and the scroll buttons.

#include <gtest/gtest.h>

#include "core/widgets/ScreenFitting.h"
#include "core/widgets/ScrollViewController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/EngineFixture.h"

namespace vxc {
namespace {

using engine::Screen;
using engine::Vector3;

// The tests place scaling, aligning and scrolling components in a small scene, run frames and
// compare the results with values worked out from the screen size. The fixture sets the shared
// Screen to 1000 x 2000 and resets it afterwards, so a size or safe area from one test does not
// reach the next. Scaling happens once at start, while alignment needs a camera and follows later
// size changes. Vectors are compared axis by axis with a tolerance of 1e-4, since the positions
// come from float arithmetic.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ScreenFittingTest : public testing::EngineFixture {
protected:
    ScreenFittingTest() {
        // The screen state is static, so it is cleared before the size is set as well as after the
        // test.
        Screen::Reset();
        Screen::SetSize(1000, 2000);
    }
    ~ScreenFittingTest() override { Screen::Reset(); }

    // A camera at the origin showing 10 units high (5 wide on the 1000 x 2000 screen).
    engine::Camera& AddCamera() {
        auto& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
        camera.transform().SetPosition({0, 0, -10});
        camera.SetOrthographicSize(5);
        return camera;
    }
};

TEST_F(ScreenFittingTest, ScalersFitTheSafeAreaAndTheScreenWhenTheyStart) {
    // The safe area is narrower than the screen, so a scale taken from the full width would give
    // 0.5 instead of 0.45.
    Screen::SetSafeArea({0, 100, 900, 1800});
    auto& scene = engine::GameObject::Create("Scene");
    auto& target = engine::GameObject::Create("Target", &scene);
    // The scaler sits on the scene object but changes the target it is given, not its own
    // transform.
    scene.AddComponent<ObjectScaler>().SetObjectToScale(&target.transform());
    auto& background = engine::GameObject::Create("Background");
    background.AddComponent<BackgroundScaler>();
    engine().RunFrame();
    ExpectNear(target.transform().localScale(), {0.45f, 0.45f, 0.45f});  // 900 / 2000
    ExpectNear(background.transform().localScale(), {1.05f, 2.1f, 1});

    // Only at start: a later size change leaves them.
    Screen::SetSize(2000, 1000);
    engine().RunFrames(2);
    ExpectNear(background.transform().localScale(), {1.05f, 2.1f, 1});
}

TEST_F(ScreenFittingTest, AlignedObjectsSitAtTheirScreenPointAndFollowAResize) {
    AddCamera();
    struct Row {
        AlignToScreenSpace::AnchorPoint anchor;
        bool percentage;
        engine::Vector2 pixels;   // on 1000 x 2000
        Vector3 world;            // through the camera
    };
    using A = AlignToScreenSpace::AnchorPoint;
    // No offset is set, so the pixels show the defaults: 200 from each edge, or 10 percent of each
    // side, which is 100 and 200. At the centre the offset is added to (500, 1000). An unknown
    // anchor gives (0, 0). With 200 pixels to a unit, (200, 200) becomes ((200 - 500) / 200, (200
    // - 1000) / 200) = (-1.5, -4).
    const Row rows[] = {
        {A::LeftBottom, false, {200, 200}, {-1.5f, -4, 3}},
        {A::LeftTop, false, {200, 1800}, {-1.5f, 4, 3}},
        {A::RightBottom, false, {800, 200}, {1.5f, -4, 3}},
        {A::RightTop, true, {900, 1800}, {2, 4, 3}},
        {A::Center, false, {700, 1200}, {1, 1, 3}},
        {static_cast<A>(7), false, {0, 0}, {-2.5f, -5, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.anchor));
        auto& object = engine::GameObject::Create("Aligned");
        // Alignment must replace x and y but keep the depth of 3, which is why the expected
        // positions end in 3.
        object.transform().SetPosition({50, 50, 3});
        auto& align = object.AddComponent<AlignToScreenSpace>();
        align.SetAnchorPoint(row.anchor);
        align.SetUsePercentageOffset(row.percentage);
        // The screen position can be asked for before the component has started; moving the object
        // needs a frame.
        EXPECT_EQ(align.GetScreenPosition(), row.pixels);
        engine().RunFrame();
        ExpectNear(object.transform().localPosition(), row.world);
        engine::Object::DestroyImmediate(&object);
    }

    // A rotation to landscape re-aligns in the next frame.
    auto& object = engine::GameObject::Create("Aligned");
    auto& align = object.AddComponent<AlignToScreenSpace>();
    align.SetAnchorPoint(A::RightTop);
    engine().RunFrames(2);
    ExpectNear(object.transform().localPosition(), {1.5f, 4, 0});
    // The camera still shows 10 units in height, now over 1000 pixels, so a unit is 100 pixels:
    // (1800 - 1000) / 100 = 8 and (800 - 500) / 100 = 3.
    Screen::SetSize(2000, 1000);
    engine().RunFrame();
    // 20 units wide, 10 high: (1800, 800) of (2000, 1000).
    ExpectNear(object.transform().localPosition(), {8, 3, 0});
}

// No camera is added here, so there is nothing to convert pixels to world units with and the
// position must stay as set.
TEST_F(ScreenFittingTest, WithoutACameraNothingMoves) {
    auto& object = engine::GameObject::Create("Aligned");
    object.transform().SetPosition({1, 2, 3});
    object.AddComponent<AlignToScreenSpace>().SetAnchorPoint(AlignToScreenSpace::AnchorPoint::Center);
    engine().RunFrames(2);
    ExpectNear(object.transform().localPosition(), {1, 2, 3});
}

TEST_F(ScreenFittingTest, ScrollButtonsStepTheViewWithinItsEnds) {
    auto& list = engine::GameObject::Create("List", nullptr, true);
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    auto& buttons = list.AddComponent<ScrollViewController>();
    buttons.SetScrollRect(&scroll);
    scroll.SetVerticalNormalizedPosition(0.95f);
    // The default step is 0.1, so 0.95 would reach 1.05 and is held at 1. Two steps down then give
    // 0.8.
    buttons.ScrollUp();
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
    buttons.ScrollDown();
    buttons.ScrollDown();
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.8f, 1e-5f);
    buttons.SetScrollStep(0.5f);
    buttons.ScrollDown();
    // From 0.8 the first step of 0.5 leads to 0.3, and this one would pass below the end, so it
    // stops at 0.
    buttons.ScrollDown();
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
    // Without a scroll view a press does nothing.
    ScrollViewController& loose = engine::GameObject::Create("Loose").AddComponent<ScrollViewController>();
    loose.ScrollUp();
}

}  // namespace
}  // namespace vxc
