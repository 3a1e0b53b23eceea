/*
 * Checks that a simulated mouse press is seen as down during exactly one frame, the one after the
 * press. A polling component records the primary button on each update, and the test compares that
 * record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Component.h"
#include "engine/ui/Input.h"
#include "tests/engine/ui/UiFixture.h"

namespace vxc::engine {
namespace {

// Polls the primary button every frame, as a game component does.
class ButtonPoller : public Component {
public:
    std::vector<bool> seen;

protected:
    void Update() override { seen.push_back(Input::GetMouseButtonDown(0)); }
};

class MouseButtonTest : public UiFixture {};

TEST_F(MouseButtonTest, APressIsDownForTheNextFrameOnly) {
    auto& poller = GameObject::Create("Poller").AddComponent<ButtonPoller>();
    engine().RunFrame();
    Input::PressMouseButton(0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "not before its frame";
    engine().RunFrames(2);
    Input::PressMouseButton(1);
    engine().RunFrame();
    // By frame: before the press, the press, the frame after it, and the press of button 1.
    EXPECT_EQ(poller.seen, (std::vector<bool>{false, true, false, false}))
        << "another button is not the primary";
    Input::PressMouseButton(0);
    // Reset drops a press that is still waiting for its frame.
    Input::Reset();
    engine().RunFrame();
    EXPECT_FALSE(poller.seen.back());
}

}  // namespace
}  // namespace vxc::engine
