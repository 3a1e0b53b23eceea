/*
 * Puts shared device state back to its defaults in one call; preferences are reloaded from
 * storage, not erased.
 */
#include "engine/Device.h"

#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"

namespace vxc::engine {

void Device::Reset() {
    Screen::Reset();
    Application::Reset();
    Clipboard::Reset();
    SystemInfo::Reset();
    PlayerPrefs::Reload();
}

}  // namespace vxc::engine
