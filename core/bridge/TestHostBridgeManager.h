#pragma once
// An empty scene component with no fields and no behaviour; scenes of the web build place it
// where the hosting page's test bridge would sit.

#include "engine/Component.h"

namespace vxc {

class TestHostBridgeManager final : public engine::Component {};

}  // namespace vxc
