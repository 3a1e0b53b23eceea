#pragma once
// OnlineServices: the engine's online services core, which the store needs initialised first.
// Initialisation completes at once, or faults with a failure a test scripted. Main thread only.

#include <optional>
#include <string>

#include "engine/Task.h"

namespace vxc::platform::purchasing {

enum class ServicesState { Uninitialized, Initializing, Initialized };

class OnlineServices final {
public:
    OnlineServices() = delete;

    static ServicesState State();
    // The environment name of the successful initialisation ("" before).
    static const std::string& EnvironmentName();
    // How often initialisation was asked for.
    static int InitializeCount();

    // Faults with std::runtime_error(message) when a failure is scripted (the failure is used up).
    static engine::Task<void> InitializeAsync(std::string environmentName);

    static void FailNextInitialization(std::string message);
    static void ResetForTesting();
};

}  // namespace vxc::platform::purchasing
