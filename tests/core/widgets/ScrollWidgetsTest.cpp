/*
 * Drives one scrolling list by wheel, touch, button drag and direct calls, and checks where its
 * view ends up. Positions are normalized: 1 is the start of the list and 0 its far end, so a
 * movement in pixels divided by the 2000 px of travel gives the expected change. Wheel and touch
 * state set on Input takes effect in the next frame, so those tests run frames before they check.
 * Events sent through UI reach the widgets at once and are checked without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/widgets/DraggableButton.h"
#include "core/widgets/PassScrollToParent.h"
#include "core/widgets/SmoothScroll.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineFixture.h"

namespace vxc {
namespace {

using engine::Input;
using engine::PointerEventType;
using engine::ScrollRect;
using engine::UI;

// A vertical list: a 1000 px viewport over 3000 px of content (2000 px to scroll), with an
// item row holding a draggable button and an inner strip that passes the wheel on.
class ScrollWidgetsTest : public testing::EngineFixture {
protected:
    ScrollWidgetsTest() {
        // Input is static state shared by all tests, so it is cleared here and again in TearDown;
        // a wheel value or touch left over would move this list.
        Input::Reset();
        engine::GameObject& list = engine::GameObject::Create("List", nullptr, true);
        list.rectTransform()->SetSizeDelta({500, 1000});
        _scroll = &list.AddComponent<ScrollRect>();
        _scroll->SetHorizontal(false);
        engine::GameObject& content = engine::GameObject::Create("Content", &list, true);
        content.rectTransform()->SetSizeDelta({500, 3000});
        _scroll->SetContent(engine::Ref<engine::GameObject>(content));
        engine::GameObject& item = engine::GameObject::Create("Item", &content, true);
        _button = &item.AddComponent<DraggableButton>();
        // The handler captures the fixture, so the count shows how many clicks really got through
        // to subscribers.
        _button->onClick.Subscribe([this] { ++_clicks; });
        engine::GameObject& strip = engine::GameObject::Create("Strip", &content, true);
        _pass = &strip.AddComponent<PassScrollToParent>();
        _smooth = &list.AddComponent<SmoothScroll>();
        _smooth->SetScrollRect(engine::Ref<ScrollRect>(_scroll));
        // Without this frame the components would not have started, and the tests could not rely
        // on the target position matching the list.
        engine().RunFrame();  // starts
    }
    void TearDown() override {
        Input::Reset();
        EngineFixture::TearDown();
    }
    float Position() const { return _scroll->verticalNormalizedPosition(); }

    // Set in the constructor from the components it adds; the fixture only points at them and
    // never deletes them.
    ScrollRect* _scroll;
    DraggableButton* _button;
    PassScrollToParent* _pass;
    SmoothScroll* _smooth;
    int _clicks = 0;
};

TEST_F(ScrollWidgetsTest, TheWheelMovesTheTargetAndTheListEasesThereWithinBounds) {
    EXPECT_FLOAT_EQ(_smooth->targetPosition(), 1.0f) << "starts where the list is";
    // A wheel value of -0.04 lowers the target by 0.2, from 1.0 to 0.8.
    Input::SetAxis(Input::MOUSE_SCROLL_WHEEL, -0.04f);
    engine().RunFrame();
    // Back to zero before more frames run, so that the target stays at 0.8 while the list eases
    // towards it.
    Input::SetAxis(Input::MOUSE_SCROLL_WHEEL, 0.0f);
    EXPECT_FLOAT_EQ(_smooth->targetPosition(), 0.8f);
    const float firstStep = Position();
    EXPECT_LT(firstStep, 1.0f);
    EXPECT_GT(firstStep, 0.8f) << "eased, not jumped";
    engine().RunFor(1.0);
    EXPECT_NEAR(Position(), 0.8f, 1e-3f);
    EXPECT_LE(std::abs(_smooth->currentVelocity()), SmoothScroll::REST_VELOCITY);

    struct Step {
        float wheel;
        float target;
    };
    // Both values overshoot on purpose to show the clamping: at 0.2 per 0.04 of wheel, -3.0 would
    // take the target 15 below 1.0, yet it stops at 0.
    for (const Step step : {Step{1.0f, 1.0f}, Step{-3.0f, 0.0f}}) {
        Input::SetAxis(Input::MOUSE_SCROLL_WHEEL, step.wheel);
        engine().RunFrame();
        EXPECT_FLOAT_EQ(_smooth->targetPosition(), step.target);
    }
    Input::SetAxis(Input::MOUSE_SCROLL_WHEEL, 0.0f);
    engine().RunFor(1.0);
    EXPECT_NEAR(Position(), 0.0f, 1e-3f);
    // The tolerance above would also accept a position slightly below zero; this check rules out
    // overshooting the end.
    EXPECT_GE(Position(), 0.0f);
}

TEST_F(ScrollWidgetsTest, DisabledScrollingReadsNothingAndReenablingKeepsTheView) {
    _smooth->SetEnableScrolling(false);
    Input::SetAxis(Input::MOUSE_SCROLL_WHEEL, -0.1f);
    engine().RunFrames(10);
    EXPECT_FLOAT_EQ(_smooth->targetPosition(), 1.0f);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
    // Cleared before scrolling is enabled again, otherwise the pending wheel value would be read
    // then and hide what re-enabling does.
    Input::SetAxis(Input::MOUSE_SCROLL_WHEEL, 0.0f);

    // The target still stands at 1.0 here. Enabling must take over the list's own position, or the
    // list would ease from 0.3 back to the start.
    _scroll->SetVerticalNormalizedPosition(0.3f);  // moved by something else meanwhile
    _smooth->SetEnableScrolling(true);
    engine().RunFrames(10);
    EXPECT_FLOAT_EQ(Position(), 0.3f);
    EXPECT_FLOAT_EQ(_smooth->targetPosition(), 0.3f);
}

TEST_F(ScrollWidgetsTest, ATouchDragSuspendsEasingAndTheListRestsWhereItWasLeft) {
    Input::SetTouches({engine::Touch{0, {0, 0}, {}, engine::TouchPhase::Began}});
    engine().RunFrame();
    EXPECT_TRUE(_smooth->isDragging());
    // The touch tells SmoothScroll that a finger is down, while the UI drag moves the list: 400 of
    // 2000 px is 0.2, so 1.0 becomes 0.8.
    Input::SetTouches({engine::Touch{0, {0, 400}, {0, 400}, engine::TouchPhase::Moved}});
    ASSERT_TRUE(UI::Drag("List", {0, 400}));  // the view follows the finger by itself
    engine().RunFrames(3);
    EXPECT_FLOAT_EQ(Position(), 0.8f) << "no easing back while dragging";

    Input::SetTouches({engine::Touch{0, {0, 400}, {}, engine::TouchPhase::Ended}});
    engine().RunFrames(3);
    Input::SetTouches({});
    EXPECT_FALSE(_smooth->isDragging());
    EXPECT_FLOAT_EQ(_smooth->targetPosition(), 0.8f);
    engine().RunFrames(20);
    EXPECT_FLOAT_EQ(Position(), 0.8f);

    // The handlers are called directly and no frame runs in between, so the new target must be
    // taken over inside OnEndDrag itself.
    _smooth->OnBeginDrag();
    _scroll->SetVerticalNormalizedPosition(0.5f);
    _smooth->OnEndDrag();
    EXPECT_FALSE(_smooth->isDragging()) << "the argument-less end rests at once";
    EXPECT_FLOAT_EQ(_smooth->targetPosition(), 0.5f);
}

TEST_F(ScrollWidgetsTest, ADragOnTheButtonScrollsTheListAndNeverClicks) {
    // The test never gives the button a scroll rect; it has found the enclosing list by itself.
    EXPECT_EQ(_button->scrollRect(), _scroll);
    ASSERT_TRUE(UI::Click("List/Content/Item"));
    EXPECT_EQ(_clicks, 1) << "a tap clicks";

    engine::PointerEventData drag;
    ASSERT_TRUE(UI::Send("List/Content/Item", PointerEventType::BeginDrag, drag));
    // 200 of 2000 px moves the list by 0.1, from 1.0 to 0.9.
    drag.delta = {0, 200};
    ASSERT_TRUE(UI::Send("List/Content/Item", PointerEventType::Drag, drag));
    EXPECT_FLOAT_EQ(Position(), 0.9f) << "the list moved";
    // Sent before EndDrag, while the button still refuses clicks; the count below confirms that no
    // subscriber was called.
    EXPECT_FALSE(UI::Click("List/Content/Item")) << "the release of a drag is no click";
    ASSERT_TRUE(UI::Send("List/Content/Item", PointerEventType::EndDrag, drag));
    EXPECT_FALSE(_scroll->IsDragging());
    EXPECT_EQ(_clicks, 1);
    EXPECT_TRUE(UI::Click("List/Content/Item")) << "interactable again";
    EXPECT_EQ(_clicks, 2);
}

TEST_F(ScrollWidgetsTest, TheWheelOverAnInnerStripScrollsTheNearestEnclosingList) {
    EXPECT_EQ(_pass->scrollRect(), _scroll);
    // 100 of 2000 px is 0.05, so the list goes from 1.0 to 0.95.
    ASSERT_TRUE(UI::Scroll("List/Content/Strip", {0, -100}));
    EXPECT_FLOAT_EQ(Position(), 0.95f);

    // A designer-set target takes precedence.
    engine::GameObject& other = engine::GameObject::Create("Other", nullptr, true);
    // 100 px of viewport over 200 px of content leaves 100 px to scroll, so the 50 px sent below
    // land at 0.5. The first list must keep its 0.95.
    other.rectTransform()->SetSizeDelta({500, 100});
    auto& otherScroll = other.AddComponent<ScrollRect>();
    engine::GameObject& otherContent = engine::GameObject::Create("OtherContent", &other, true);
    otherContent.rectTransform()->SetSizeDelta({500, 200});
    otherScroll.SetContent(engine::Ref<engine::GameObject>(otherContent));
    _pass->SetScrollRect(engine::Ref<ScrollRect>(&otherScroll));
    ASSERT_TRUE(UI::Scroll("List/Content/Strip", {0, -50}));
    EXPECT_FLOAT_EQ(otherScroll.verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(Position(), 0.95f);
}

}  // namespace
}  // namespace vxc
