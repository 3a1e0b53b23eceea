/*
 * Builds an empty endpoint registry and writes one log line for each mocked name.
 */
#include "core/APIMockData.h"

#include "engine/Log.h"

namespace vxc {

APIMockData APIMockData::LoadAPIMockData() { return APIMockData{}; }

void APIMockData::PrintAllEndpoints() const {
    for (const auto& endpoint : MockedEndpoints) engine::Debug::Log("[APIMockData] mocked: " + endpoint);
}

}  // namespace vxc
