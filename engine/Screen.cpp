/*
 * Holds the screen's size, density, safe area and sleep timeout as process-wide values that the
 * setters overwrite without checks and the getters return.
 */
#include "engine/Screen.h"

#include <optional>

namespace vxc::engine {
namespace {

struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    float dpi = Screen::DEFAULT_DPI;
    int sleepTimeout = Screen::SYSTEM_SETTING;
    // While empty, SafeArea gives the whole screen and follows SetSize: 800 by 600 yields {0, 0,
    // 800, 600}. Once set, the area stays as given when the size changes.
    std::optional<ScreenRect> safeArea;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }

void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }

ScreenRect Screen::SafeArea() {
    const ScreenState& state = State();
    if (state.safeArea) return *state.safeArea;
    return {0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}

void Screen::SetSafeArea(ScreenRect area) { State().safeArea = area; }

int Screen::SleepTimeout() { return State().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

// Also empties the safe area, so it covers the default size again.
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace vxc::engine
