#pragma once
// An empty component: the host on which static code (the scene loader, the live match record)
// runs its routines, since routines need a component to run on.

#include "engine/Component.h"

namespace vxc {

class DummyBehaviour final : public engine::Component {};

}  // namespace vxc
