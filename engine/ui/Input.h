#pragma once
// Input: the touches and axes the game polls each frame. A stand-in: tests (and the app's
// scripted player) set them, and they stay as set until changed; Reset clears them all.
// Axis names are the game's ("Mouse ScrollWheel"); an unknown axis reads 0.

#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace vxc::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr const char* MOUSE_SCROLL_WHEEL = "Mouse ScrollWheel";

    static int touchCount();
    // Throws std::out_of_range for a bad index.
    static Touch GetTouch(int index);
    static void SetTouches(std::vector<Touch> touches);

    static float GetAxis(const std::string& name);
    static void SetAxis(const std::string& name, float value);

    // Mouse buttons (0 = primary): GetMouseButtonDown is true during the one frame in which the
    // button went down. PressMouseButton puts a press down for the next frame that begins.
    static bool GetMouseButtonDown(int button);
    static void PressMouseButton(int button);

    static void Reset();
};

}  // namespace vxc::engine
