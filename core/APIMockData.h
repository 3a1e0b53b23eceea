#pragma once
// The registry of server endpoints answered by canned replies during development. So far it
// only names the mocked endpoints; sign-out clears them.

#include <string>
#include <vector>

namespace vxc {

struct APIMockData {
    // Names of the endpoints that are answered by a mock.
    std::vector<std::string> MockedEndpoints;

    // A new registry: nothing is mocked until the endpoint mocks are built.
    static APIMockData LoadAPIMockData();
    // Applies the registry to the server calls; nothing to apply yet.
    void SetMockStates() {}
    // Logs the mocked endpoints (nothing when none).
    void PrintAllEndpoints() const;
    void ClearMocks() { MockedEndpoints.clear(); }
};

}  // namespace vxc
