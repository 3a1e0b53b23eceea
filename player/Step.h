#pragma once
// Step: one thing the scripted player does or waits for, as a person at the screen would.

#include <string>
#include <vector>

namespace vxc::player {

enum class StepKind {
    Press,       // tap the widget at `path`
    Type,        // type `text` into the input field at `path`
    Choose,      // pick option `index` of the dropdown at `path`
    Drag,        // drag the object at `path` by (dx, dy) in `count` moves
    Scroll,      // one wheel step of (dx, dy) over the object at `path`
    WaitScreen,  // until the object at `path` shows
    WaitText,    // until `text` shows anywhere on the screen
    WaitGone,    // until the object at `path` no longer shows (a popup that closes by itself)
    Dump,        // print what the screen shows
    Tap,         // a touch on the screen where no widget takes it (the engine's pointer press)
    Repeat,      // run `body` until `until` holds, at most `count` times
    Pause,       // let `timeoutSeconds` of the clock pass (the random player's breath)
};

struct Step {
    StepKind kind = StepKind::Dump;
    std::string path;
    std::string text;
    int index = 0;
    int count = 1;
    float dx = 0;
    float dy = 0;
    // Bound of a wait, or of the wait for a widget to become usable before acting on it.
    double timeoutSeconds = 0;
    // An optional step that times out is skipped instead of ending the run.
    bool optional = false;
    // Repeat only: the condition (a WaitScreen, WaitText or WaitGone step) and the steps repeated.
    std::vector<Step> until;
    std::vector<Step> body;
    // Where the step stands in its script, for messages.
    int line = 0;
};

}  // namespace vxc::player
