/*
 * Writes the prefixed application version into the text widget, if set.
 */
#include "core/screens/VersionDisplay.h"

#include "engine/Application.h"

namespace vxc {

void VersionDisplay::Start() {
    if (_version) _version->SetText(VERSION_PREFIX + engine::Application::Version());
}

}  // namespace vxc
