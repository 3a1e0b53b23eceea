#pragma once
// The device description the engine reports: the operating system and the graphics device. A
// stand-in that tests and the app set; Reset restores a typical Android phone.

#include <string>

namespace vxc::engine {

class SystemInfo {
public:
    static constexpr const char* DEFAULT_OPERATING_SYSTEM = "Android OS 14 / API-34 (UP1A.231005.007/20240105)";
    static constexpr const char* DEFAULT_GRAPHICS_DEVICE_VENDOR = "Qualcomm";
    static constexpr const char* DEFAULT_GRAPHICS_DEVICE_NAME = "Adreno (TM) 740";

    // Name, version and build of the OS.
    static std::string operatingSystem();
    static std::string graphicsDeviceVendor();
    static std::string graphicsDeviceName();

    static void SetOperatingSystem(std::string text);
    static void SetGraphicsDeviceVendor(std::string text);
    static void SetGraphicsDeviceName(std::string text);
    static void Reset();
};

}  // namespace vxc::engine
