// The screen's safe area and the camera stand-in's screen-to-world conversion.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

class CameraTest : public testing::EngineFixture {
protected:
    CameraTest() { Screen::Reset(); }
    ~CameraTest() override { Screen::Reset(); }
};

TEST_F(CameraTest, TheSafeAreaIsTheWholeScreenUntilOneIsSet) {
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
    Screen::SetSize(1170, 2532);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1170, 2532})) << "follows the size while unset";
    Screen::SetSafeArea({0, 102, 1170, 2328});
    Screen::SetSize(2532, 1170);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 102, 1170, 2328})) << "a set area stays";
    Screen::Reset();
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
}

TEST_F(CameraTest, ScreenPointsMapOntoTheOrthographicView) {
    EXPECT_EQ(Camera::main(), nullptr);
    Screen::SetSize(1000, 2000);
    auto& object = GameObject::Create("Main Camera");
    object.transform().SetPosition({10, 20, -10});
    auto& camera = object.AddComponent<Camera>();
    camera.SetOrthographicSize(5);
    EXPECT_EQ(Camera::main(), &camera);

    struct Row {
        Vector3 screen;
        Vector3 world;
    };
    // 10 units high, 5 wide (the screen's aspect), centred on the camera.
    const Row rows[] = {
        {{500, 1000, 0}, {10, 20, -10}},
        {{0, 0, 1}, {7.5f, 15, -9}},
        {{1000, 2000, 0.3f}, {12.5f, 25, -9.7f}},
        {{250, 1500, 0}, {8.75f, 22.5f, -10}},
    };
    for (const Row& row : rows) {
        const Vector3 world = camera.ScreenToWorldPoint(row.screen);
        EXPECT_NEAR(world.x, row.world.x, 1e-4f);
        EXPECT_NEAR(world.y, row.world.y, 1e-4f);
        EXPECT_NEAR(world.z, row.world.z, 1e-4f);
    }

    // A screen without size: the centre, never a division by zero.
    Screen::SetSize(0, 0);
    const Vector3 centre = camera.ScreenToWorldPoint({100, 100, 0});
    EXPECT_EQ(centre.x, 10);
    EXPECT_EQ(centre.y, 20);

    // A disabled camera is no main camera.
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace vxc::engine
