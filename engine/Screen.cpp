#include "engine/Screen.h"

namespace vxc::engine {
namespace {

struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    float dpi = Screen::DEFAULT_DPI;
    int sleepTimeout = Screen::SYSTEM_SETTING;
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

int Screen::SleepTimeout() { return State().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace vxc::engine
