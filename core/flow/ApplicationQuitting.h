#pragma once
// The quitting marker of one manager type (see SceneSingleton): `quitting` turns true when the
// application begins to quit, so that nothing looks up or creates a manager while the scenes
// are torn down.
//
// A marker belongs to the engine that quit: once a new engine runs and is not quitting,
// `Refresh` clears it again (a program, or a test run, may make engines one after another).
// Main thread only.

#include "engine/Event.h"

namespace vxc {

class ApplicationQuitting {
public:
    // Subscribes to the engine's quitting event for the marker's life.
    ApplicationQuitting();
    ~ApplicationQuitting();
    ApplicationQuitting(const ApplicationQuitting&) = delete;
    ApplicationQuitting& operator=(const ApplicationQuitting&) = delete;

    // True when the marker was stale (set by an engine that is gone) and has been cleared.
    bool Refresh();

    bool quitting = false;

private:
    engine::SubscriptionId _subscription;
};

}  // namespace vxc
