/*
 * Holds polled input in one process-wide state that every static method reads or writes. Touches
 * and axes are plain stored values, while a button press is stored as the frame number it belongs
 * to and compared with Time::frameCount() on each query.
 */
#include "engine/ui/Input.h"

#include <cstdint>
#include <map>
#include <stdexcept>

#include "engine/Time.h"

namespace vxc::engine {
namespace {

struct InputState {
    std::vector<Touch> touches;
    std::map<std::string, float, std::less<>> axes;
    std::map<int, std::int64_t> buttonDownFrames;
};

// Built on first use, so it is ready even for callers running during static initialisation.
InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
    auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Input::GetTouch: no such touch");
    return touches[static_cast<std::size_t>(index)];
}

void Input::SetTouches(std::vector<Touch> touches) { State().touches = std::move(touches); }

float Input::GetAxis(const std::string& name) {
    auto& axes = State().axes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void Input::SetAxis(const std::string& name, float value) { State().axes[name] = value; }

bool Input::GetMouseButtonDown(int button) {
    auto& frames = State().buttonDownFrames;
    auto it = frames.find(button);
    return it != frames.end() && it->second == Time::frameCount();
}

// Pressed during frame 10, this stores 11, so the query is true only while the count is 11. The
// entry needs no clearing, as later frames simply stop matching.
void Input::PressMouseButton(int button) { State().buttonDownFrames[button] = Time::frameCount() + 1; }

void Input::Reset() { State() = InputState{}; }

}  // namespace vxc::engine
