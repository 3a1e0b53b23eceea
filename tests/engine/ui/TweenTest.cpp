/*
 * Checks tweens and sequences by running frames of 0.02 s and comparing the animated values at
 * chosen times. A test starts tweens on images, transforms or plain floats; the engine advances
 * them as frames run, and callbacks note completion and kill. Tween::ActiveCount shows whether
 * finished, killed or orphaned tweens have left the running set. Many tests pick the linear curve
 * so that the value half-way can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sequence.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/UiFixture.h"

namespace vxc::engine {
namespace {

class TweenTest : public UiFixture {
protected:
    Image& MakeImage(const char* name) { return Make(name).AddComponent<Image>(); }
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EvaluateEase(ease, 2.0f), 1.0f, 1e-6f);  // clamped
    }
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    // The first half of the curve is 2t², giving 0.125 at 0.25; the second half mirrors it, giving
    // 0.875 at 0.75.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutQuad, 0.75f), 0.875f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, AFadeReachesItsEndExactlyAtItsDurationThenCompletesOnce) {
    Image& image = MakeImage("Icon");
    int completed = 0;
    int killed = 0;
    Tween fade =
        Tween::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] {
            ++killed;
        });
    EXPECT_EQ(Tween::ActiveCount(), 1);

    engine().RunFrames(25);  // 0.5 s
    EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
    EXPECT_TRUE(fade.IsPlaying());
    // Frame 49 is 0.98 s, the last one before the end, so the fade must be neither finished nor
    // reported as complete.
    engine().RunFrames(24);
    EXPECT_GT(image.alpha(), 0.0f);
    EXPECT_EQ(completed, 0);
    engine().RunFrames(1);  // 1.0 s
    // Compared exactly, not nearly: the last frame must land on the end value without a rounding
    // remainder.
    EXPECT_EQ(image.alpha(), 0.0f);
    EXPECT_EQ(completed, 1);
    // Completing also ends the tween, so OnKill follows even though nobody called Kill.
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(fade.IsComplete());
    EXPECT_FALSE(fade.IsActive());
    engine().RunFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EasedFillAndBackEaseLandOnTheEndValue) {
    Image& bar = MakeImage("Bar");
    bar.SetFillAmount(0.0f);
    Tween::Fill(bar, 1.0f, 0.4f).SetEase(Ease::OutQuad);
    GameObject& badge = Make("Badge");
    Tween::Scale(badge.transform(), 2.0f, 0.4f).SetEase(Ease::OutBack);

    engine().RunFrames(10);  // half-way
    // OutQuad at the half-way point: 1 - 0.5² = 0.75.
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f);
    float peak = 0;
    for (int i = 0; i < 10; ++i) {
        engine().RunFrame();
        // The overshoot exists only between frames of the second half, so the peak is gathered
        // frame by frame; the final scale alone would not show it.
        peak = std::max(peak, badge.transform().localScale().x);
    }
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_GT(peak, 2.0f);  // overshot on the way
    EXPECT_EQ(badge.transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayIsOver) {
    GameObject& panel = Make("Panel");
    auto& rect = *panel.rectTransform();
    Tween::AnchorPos(rect, {100, 0}, 0.2f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine().RunFrames(20);
    rect.SetAnchoredPosition({50, 0});  // moved by someone else during the delay
    engine().RunFrames(5);              // 0.5 s: the delay ends, the tween begins from 50
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 50.0f);
    engine().RunFrames(5);
    // Half of the way from 50 to 100. A start value read when the tween was created would miss the
    // move to 50.
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 75.0f);
    engine().RunFrames(5);
    EXPECT_EQ(rect.anchoredPosition().x, 100.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    // The tweens hold these variables by reference, so none may still be running when the test
    // returns. That is why the endless one is killed at the end.
    float restart = 0;
    float yoyo = 0;
    float endless = 0;
    int completions = 0;
    Tween::To([&] { return restart; }, [&](float v) { restart = v; }, 1.0f, 0.2f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++completions; });
    Tween::To([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.0f, 0.2f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    Tween forever = Tween::To([&] { return endless; }, [&](float v) { endless = v; }, 1.0f, 0.2f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo);

    engine().RunFrames(15);  // 0.3 s: second loop half-way
    // 0.3 s is one and a half loops of 0.2 s. Restart has jumped back to 0 and risen to 0.5; yoyo
    // has reached 1 and fallen to 0.5.
    EXPECT_FLOAT_EQ(restart, 0.5f);
    EXPECT_FLOAT_EQ(yoyo, 0.5f);  // on its way back
    engine().RunFrames(5);        // 0.4 s
    EXPECT_EQ(yoyo, 0.0f);        // back at the start after an even number of yoyo loops
    EXPECT_EQ(completions, 0);
    engine().RunFrames(10);  // 0.6 s
    // Three loops of 0.2 s end at 0.6 s, and completion is reported once for all of them, not per
    // loop.
    EXPECT_EQ(restart, 1.0f);
    EXPECT_EQ(completions, 1);

    engine().RunFrames(500);
    EXPECT_TRUE(forever.IsActive());
    // An endless tween has no end value to jump to, so it takes Kill to stop it.
    forever.Complete();  // ignored for endless loops
    EXPECT_TRUE(forever.IsActive());
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    Image& image = MakeImage("Icon");
    bool called = false;
    Tween fade =
        Tween::Fade(image, 0.0f, 1.0f).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    engine().RunFrames(5);
    Object::Destroy(image.gameObject());
    engine().RunFrames(100);
    EXPECT_FALSE(fade.IsActive());
    // Unlike an explicit Kill, losing the target raises neither callback, so callbacks need not
    // cope with a destroyed object.
    EXPECT_FALSE(called);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOrCompletesItsTweens) {
    Image& image = MakeImage("Icon");
    Image& other = MakeImage("Other");
    std::vector<std::string> calls;
    Tween::Fade(image, 0.0f, 1.0f).OnComplete([&] { calls.push_back("fade complete"); }).OnKill([&] {
        calls.push_back("fade kill");
    });
    Tween::Fill(image, 0.0f, 1.0f).OnKill([&] { calls.push_back("fill kill"); });
    Tween::Fade(other, 0.0f, 1.0f);
    engine().RunFrames(10);

    EXPECT_EQ(Tween::Kill(image), 2);
    // Kill works through the tweens in the order they were created and, without the second
    // argument, raises no completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"fade kill", "fill kill"}));
    float stopped = image.alpha();
    engine().RunFrames(10);
    EXPECT_EQ(image.alpha(), stopped);
    EXPECT_GT(stopped, 0.0f);

    // With true the tween first jumps to its end value, here alpha 0 after only 0.2 s of a 1 s
    // fade.
    EXPECT_EQ(Tween::Kill(other, true), 1);
    EXPECT_EQ(other.alpha(), 0.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ASequencePlaysItsPartsInOrderWithCallbacksOnTime) {
    GameObject& card = Make("Card");
    Image& image = card.AddComponent<Image>();
    std::vector<std::string> log;
    auto at = [&](const std::string& what) {
        log.push_back(what + "@" + std::to_string(Time::frameCount()));
    };
    Sequence sequence = Sequence::Create();
    // Join starts together with the part appended before it. Move and fade fill 0 to 0.2 s, the
    // interval runs to 0.3 s, where the callback comes, and the scale runs from there to 0.5 s.
    sequence
        .Append(Tween::LocalMove(card.transform(), {10, 0, 0}, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
            at("moved");
        }))
        .Join(Tween::Fade(image, 0.0f, 0.2f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .AppendCallback([&] { at("callback"); })
        .Append(Tween::Scale(card.transform(), 3.0f, 0.2f).SetEase(Ease::Linear))
        .OnComplete([&] { at("done"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
    EXPECT_EQ(Tween::ActiveCount(), 1);  // the members run inside it

    engine().RunFrames(5);  // 0.1 s
    EXPECT_FLOAT_EQ(card.transform().localPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
    EXPECT_EQ(card.transform().localScale().x, 1.0f);
    engine().RunFrames(15);  // 0.4 s
    EXPECT_EQ(card.transform().localPosition().x, 10.0f);
    // The scale began at 0.3 s, so at 0.4 s it is half-way from 1 to 3.
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 2.0f);
    engine().RunFrames(5);
    EXPECT_EQ(card.transform().localScale().x, 3.0f);
    // 0.2 s, 0.3 s and 0.5 s at 0.02 s per frame are frames 10, 15 and 25.
    EXPECT_EQ(log, (std::vector<std::string>{"moved@10", "callback@15", "done@25"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, ASequenceGoesOnWhenAMembersTargetIsDestroyed) {
    Image& doomed = MakeImage("Doomed");
    Image& kept = MakeImage("Kept");
    bool done = false;
    Sequence::Create()
        .Append(Tween::Fade(doomed, 0.0f, 0.2f))
        .Append(Tween::Fade(kept, 0.0f, 0.2f).SetEase(Ease::Linear))
        .OnComplete([&] { done = true; });
    engine().RunFrames(2);
    Object::Destroy(doomed.gameObject());
    engine().RunFrames(13);  // 0.3 s
    // The dead member still takes up its 0.2 s, so the second fade begins on schedule and is half
    // done at 0.3 s.
    EXPECT_FLOAT_EQ(kept.alpha(), 0.5f);
    engine().RunFrames(5);
    EXPECT_TRUE(done);
    EXPECT_EQ(kept.alpha(), 0.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsPaused) {
    Image& paused = MakeImage("Paused");
    Image& menu = MakeImage("Menu");
    Tween::Fade(paused, 0.0f, 0.2f);
    Tween::Fade(menu, 0.0f, 0.2f).SetUnscaledTime(true);
    Time::SetTimeScale(0.0f);
    // Ten frames are 0.2 s of unscaled time, the whole length of the menu fade, while game time
    // gains nothing.
    engine().RunFrames(10);
    EXPECT_EQ(paused.alpha(), 1.0f);
    EXPECT_EQ(menu.alpha(), 0.0f);
}

// Has no behaviour of its own; a coroutine just needs a component to run on.
class Host : public Component {};

// The tween is taken by value, so the handle lives in the coroutine's frame while it is suspended.
// The flag is a plain pointer and must outlive the routine.
Routine FadeThenMark(Tween tween, bool* done) {
    co_await tween.WaitForCompletion();
    *done = true;
}

TEST_F(TweenTest, ARoutineCanWaitForATween) {
    Image& image = MakeImage("Icon");
    Host& host = Make("Host").AddComponent<Host>();
    bool done = false;
    host.StartCoroutine(FadeThenMark(Tween::Fade(image, 0.0f, 0.3f), &done));
    // 14 frames are 0.28 s, one short of the 0.3 s fade.
    engine().RunFrames(14);
    EXPECT_FALSE(done);
    engine().RunFrames(1);  // the tween completes in Update; the routine goes on later that frame
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace vxc::engine
