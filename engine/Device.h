#pragma once
// The device stand-ins together: screen, application, clipboard, system info and the
// preference store.

namespace vxc::engine {

class Device {
public:
    // Restores every stand-in's defaults and makes the preference store read its file anew.
    // Tests call it before and after each case.
    static void Reset();
};

}  // namespace vxc::engine
