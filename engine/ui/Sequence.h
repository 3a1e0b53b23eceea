#pragma once
// Sequence: tweens and callbacks on one timeline, played as one tween (with its own delay,
// loops, ease-free timing, target and callbacks). Append puts a tween after everything so
// far, Join runs it with the last appended one, Insert at a given time. A tween added to a
// sequence is driven only by it (add tweens before the sequence starts). A callback runs
// when the timeline passes its time going forward. A member whose target is destroyed is
// killed silently; the sequence goes on.

#include <functional>

#include "engine/ui/Tween.h"

namespace vxc::engine {

class Sequence : public Tween {
public:
    static Sequence Create();

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    using Tween::Tween;
};

}  // namespace vxc::engine
