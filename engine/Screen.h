#pragma once
// The device's screen as the game sees it: size in pixels and density. A stand-in that tests
// and the app set; Reset restores a portrait phone.

namespace vxc::engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;
    static constexpr float DEFAULT_DPI = 420.0f;
    // Sleep time-outs: the display never dims for inactivity, or follows the system setting.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    static int Width();
    static int Height();
    // Dots per inch; 0 when the device does not report it.
    static float Dpi();

    static void SetSize(int width, int height);
    static void SetDpi(float dpi);

    // Seconds of inactivity before the display dims, or NEVER_SLEEP / SYSTEM_SETTING (the default).
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);

    static void Reset();
};

}  // namespace vxc::engine
