#pragma once
// VersionDisplay: when it starts, shows "VERSION: " and the application's version.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class VersionDisplay : public engine::Component {
public:
    static constexpr char VERSION_PREFIX[] = "VERSION: ";

    // Designer set-up.
    void SetVersionText(engine::Text* version) { _version = version; }

protected:
    void Start() override;

private:
    engine::Ref<engine::Text> _version;
};

}  // namespace vxc
