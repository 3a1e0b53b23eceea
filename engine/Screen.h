#pragma once
// The device's screen as the game sees it: size in pixels, density and the safe area (the part
// no notch or rounded corner covers). A stand-in that tests and the app set; Reset restores a
// portrait phone whose safe area is the whole screen.

namespace vxc::engine {

// A rectangle in screen pixels, from the bottom-left corner.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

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

    // The safe area; the whole screen unless one was set. A set area stays as it was set when
    // the size changes (as a device reports it anew itself).
    static ScreenRect SafeArea();
    static void SetSafeArea(ScreenRect area);

    // Seconds of inactivity before the display dims, or NEVER_SLEEP / SYSTEM_SETTING (the default).
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);

    static void Reset();
};

}  // namespace vxc::engine
