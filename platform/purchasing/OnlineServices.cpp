/*
 * Keeps one process-wide record of the services' state, which InitializeAsync updates before it
 * returns an already finished task. A scripted failure waits in that record until the next call
 * takes it.
 */
#include "platform/purchasing/OnlineServices.h"

#include <stdexcept>

namespace vxc::platform::purchasing {

namespace {
struct ServicesStateData {
    ServicesState state = ServicesState::Uninitialized;
    std::string environment;
    int initializeCount = 0;
    std::optional<std::string> failure;
};
ServicesStateData& Data() {
    static ServicesStateData data;
    return data;
}
}  // namespace

ServicesState OnlineServices::State() { return Data().state; }
const std::string& OnlineServices::EnvironmentName() { return Data().environment; }
int OnlineServices::InitializeCount() { return Data().initializeCount; }

engine::Task<void> OnlineServices::InitializeAsync(std::string environmentName) {
    ServicesStateData& data = Data();
    ++data.initializeCount;
    // A failure also takes back an earlier success: the state returns to Uninitialized, while the
    // environment name keeps its last value. The call has been counted by then, and the next one
    // succeeds unless another failure is scripted.
    if (data.failure) {
        std::string message = std::move(*data.failure);
        data.failure.reset();
        data.state = ServicesState::Uninitialized;
        return engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error(message)));
    }
    data.state = ServicesState::Initialized;
    data.environment = std::move(environmentName);
    return engine::Task<void>::FromResult();
}

void OnlineServices::FailNextInitialization(std::string message) { Data().failure = std::move(message); }

void OnlineServices::ResetForTesting() { Data() = ServicesStateData(); }

}  // namespace vxc::platform::purchasing
