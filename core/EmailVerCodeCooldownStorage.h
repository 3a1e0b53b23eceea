#pragma once
// The designer table of e-mail verification cooldowns by attempt. Its lookup comes with the designer
// storages.

namespace vxc {

struct EmailVerCodeCooldownStorage {};

}  // namespace vxc
