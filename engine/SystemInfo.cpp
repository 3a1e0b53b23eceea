/*
 * Keeps one process-wide set of description strings, created from the defaults on first use,
 * behind all the static getters and setters.
 */
#include "engine/SystemInfo.h"

#include <utility>

namespace vxc::engine {
namespace {

struct State {
    std::string operatingSystem = SystemInfo::DEFAULT_OPERATING_SYSTEM;
    std::string vendor = SystemInfo::DEFAULT_GRAPHICS_DEVICE_VENDOR;
    std::string name = SystemInfo::DEFAULT_GRAPHICS_DEVICE_NAME;
};

// Being a function-local static, the state is ready even when a static initializer elsewhere asks
// for it first.
State& Current() {
    static State state;
    return state;
}

}  // namespace

std::string SystemInfo::operatingSystem() { return Current().operatingSystem; }
std::string SystemInfo::graphicsDeviceVendor() { return Current().vendor; }
std::string SystemInfo::graphicsDeviceName() { return Current().name; }
void SystemInfo::SetOperatingSystem(std::string text) { Current().operatingSystem = std::move(text); }
void SystemInfo::SetGraphicsDeviceVendor(std::string text) { Current().vendor = std::move(text); }
void SystemInfo::SetGraphicsDeviceName(std::string text) { Current().name = std::move(text); }
// References from Current stay valid, since the strings are assigned over in place.
void SystemInfo::Reset() { Current() = State{}; }

}  // namespace vxc::engine
