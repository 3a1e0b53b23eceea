/*
 * Builds a timeline in one shared TweenState, as a list of timed items and a growing duration.
 * Tweens go through InsertAt, which detaches them from the driver so that the sequence's seek
 * moves them; callbacks become items without a tween. Appending uses the duration reached so far,
 * so the order of calls decides the layout.
 */
#include "engine/ui/Sequence.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ui/TweenState.h"

namespace vxc::engine {
namespace {

using detail::TweenState;

std::int64_t MemberSpan(const TweenState& member) {
    std::int64_t total = member.Total();
    return total < 0 ? member.delay + member.duration : total;
}

void InsertAt(TweenState& sequence, std::int64_t at, const std::shared_ptr<TweenState>& member) {
    // A sequence put inside itself would recurse in SeekMembers.
    if (!member || member.get() == &sequence || member->killed) return;
    if (member->loops < 0) {
        Debug::LogWarning("[Sequence] Insert: a tween without end plays once inside a sequence");
        member->loops = 1;
    }
    detail::DetachTweenState(member);
    sequence.items.push_back({at, member, nullptr});
    sequence.lastAppendAt = at;
    // Appending 2 s and then joining 3 s puts both at 0 and makes the duration 3 s, where the next
    // Append starts.
    sequence.duration = std::max(sequence.duration, at + MemberSpan(*member));
}

}  // namespace

Sequence Sequence::Create() {
    auto state = detail::NewTweenState();
    state->sequence = true;
    state->ease = Ease::Linear;
    return Sequence(std::move(state));
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (_state) InsertAt(*_state, SecondsToMicros(std::max(0.0f, atSeconds)), tween._state);
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    if (_state) InsertAt(*_state, _state->duration, tween._state);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (_state) InsertAt(*_state, _state->lastAppendAt, tween._state);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastAppendAt stays, so a later Join still starts with the last added tween.
    if (_state) _state->duration += SecondsToMicros(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (_state) _state->items.push_back({_state->duration, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (!_state) return *this;
    std::int64_t at = SecondsToMicros(std::max(0.0f, atSeconds));
    _state->items.push_back({at, nullptr, std::move(callback)});
    // A callback past the end lengthens the timeline so that it is reached.
    _state->duration = std::max(_state->duration, at);
    return *this;
}

}  // namespace vxc::engine
