/*
 * Records what a suspended routine is waiting for, and handles its faults and its end. The
 * awaiters call one of the suspend functions at each wait, which notes the kind of wait and, where
 * needed, a deadline or predicate. A nested routine shares the record of its outer one, so the
 * record describes one wait at a time.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/EngineState.h"

namespace vxc::engine {
namespace detail {
namespace {

// `handle` may belong to a nested routine: the leaf is the innermost coroutine, the one that has
// to go on when the wait ends.
void Park(RoutineRecord* record, std::coroutine_handle<> handle, RoutineRecord::Wait wait) {
    record->leaf = handle;
    record->wait = wait;
    record->waitFrame = EngineState::Current().frameCount;
}

}  // namespace

void SuspendForFrame(RoutineRecord* record, std::coroutine_handle<> handle) {
    Park(record, handle, RoutineRecord::Wait::Frame);
}

void SuspendForGameTime(RoutineRecord* record, std::coroutine_handle<> handle, double seconds) {
    Park(record, handle, RoutineRecord::Wait::GameTime);
    // A negative wait counts as 0: at gameMicros 2000000, 0.5 s gives the deadline 2500000 and -1
    // s gives 2000000.
    record->deadline =
        EngineState::Current().gameMicros + std::max<std::int64_t>(0, SecondsToMicros(seconds));
}

void SuspendForRealTime(RoutineRecord* record, std::coroutine_handle<> handle, double seconds) {
    Park(record, handle, RoutineRecord::Wait::RealTime);
    record->deadline =
        EngineState::Current().clock->NowMicros() + std::max<std::int64_t>(0, SecondsToMicros(seconds));
}

void SuspendForPredicate(RoutineRecord* record, std::coroutine_handle<> handle,
                         std::function<bool()> predicate, bool expected) {
    Park(record, handle, RoutineRecord::Wait::Predicate);
    record->predicate = std::move(predicate);
    record->expected = expected;
}

// Parks no leaf, because the child starts at once and overwrites this state at its own first wait.
void SuspendForChild(RoutineRecord* record, std::coroutine_handle<>) {
    record->wait = RoutineRecord::Wait::Child;
}

std::function<void()> SuspendForExternal(RoutineRecord* record, std::coroutine_handle<> handle) {
    Park(record, handle, RoutineRecord::Wait::External);
    // The job may outlive the routine, so it holds the record weakly. Comparing the wait and the
    // leaf drops a job whose wait is no longer the current one.
    return [weak = record->weak_from_this(), handle] {
        auto locked = weak.lock();
        if (!locked || locked->stopped || locked->done) return;
        if (locked->wait != RoutineRecord::Wait::External || locked->leaf != handle) return;
        if (EngineState* state = EngineState::CurrentOrNull()) state->Resume(*locked);
    };
}

void ReportRoutineFault(RoutineRecord* record, std::exception_ptr error) {
    std::string where = "a routine";
    if (record && record->host && !record->host->IsDestroyed()) {
        where += " on '" + record->host->gameObject().name() + "'";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError("[Routine] " + where + " threw: " + e.what());
    } catch (...) {
        Debug::LogError("[Routine] " + where + " threw an unknown exception");
    }
}

// The final suspend calls this only for a routine without an outer one, so the end of a nested
// routine leaves the record running.
void MarkRoutineDone(RoutineRecord* record) {
    if (record) record->done = true;
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    auto record = _record.lock();
    return record && !record->stopped && !record->done;
}

}  // namespace vxc::engine
