#pragma once
// Internal: the state behind Tween and Sequence handles.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tween.h"

namespace vxc::engine::detail {

struct TweenState {
    struct Item {
        std::int64_t at = 0;
        std::shared_ptr<TweenState> tween;  // or
        std::function<void()> callback;
    };

    bool sequence = false;
    // Value tweens: `capture` reads the start value, `apply` sets the value for an eased
    // progress (0 start, 1 end; may overshoot).
    std::function<void()> capture;
    std::function<void(float)> apply;
    std::int64_t duration = 0;  // one loop, microseconds (sequences: their timeline's end)
    std::int64_t delay = 0;
    int loops = 1;  // -1 without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool hasTarget = false;
    Ref<Object> target;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::vector<Item> items;        // sequences
    // Sequences: the indices of the callback items in time order (ties in the order added),
    // built for the first `callbackOrderItems` items; items are only ever appended. Shared,
    // so that a walk keeps its list while a callback grows the sequence.
    std::shared_ptr<const std::vector<std::size_t>> callbackOrder;
    std::size_t callbackOrderItems = 0;
    std::int64_t lastAppendAt = 0;  // where a Join starts

    std::int64_t position = -1;  // microseconds since the tween began; -1 before
    bool captured = false;
    bool paused = false;
    bool complete = false;
    bool killed = false;
    bool inSequence = false;
    std::int64_t createdFrame = 0;

    bool TargetGone() const { return hasTarget && !target; }
    // Delay and every loop; -1 without end.
    std::int64_t Total() const;
};

// Makes a state registered with the driver (creating the driver when needed).
std::shared_ptr<TweenState> NewTweenState();
// Takes a state out of the driver's list (it joins a sequence).
void DetachTweenState(const std::shared_ptr<TweenState>& state);

}  // namespace vxc::engine::detail
