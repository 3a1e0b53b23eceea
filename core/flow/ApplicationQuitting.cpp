/*
 * Keeps a flag that the engine's quitting event sets and Refresh clears under a later engine; the
 * handler captures `this`, so the destructor must unsubscribe it.
 */
#include "core/flow/ApplicationQuitting.h"

#include "engine/Engine.h"

namespace vxc {

ApplicationQuitting::ApplicationQuitting()
    : _subscription(engine::Engine::OnQuitting().Subscribe([this] { quitting = true; })) {}

ApplicationQuitting::~ApplicationQuitting() { engine::Engine::OnQuitting().Unsubscribe(_subscription); }

bool ApplicationQuitting::Refresh() {
    if (!quitting || !engine::Engine::HasCurrent() || engine::Engine::Current().IsQuitting()) return false;
    quitting = false;
    return true;
}

}  // namespace vxc
