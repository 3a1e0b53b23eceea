#pragma once
// TutorialGate: how the menu's sign-in gates reach the tutorial overlays, which the tutorial
// (combat/) owns. The app installs Spawn with the tutorial manager's overlay spawn; without it no
// overlay is spawned, and the gates go on as when a template is missing.
//
// - HasTutorialBeenPlayed(id): the id is among LocalDataStorage's completed tutorials.
// - InstantiateTutorial(id, onEnd): spawns the overlay of the id unless one is already current
//   (allowMultipleTutorialsAtOnce false), then binds onEnd to the end of the current overlay;
//   false when no overlay is current afterwards (nothing is bound then).
// Main thread only.

#include <functional>

#include "core/common/TutorialID.h"

namespace vxc {

class TutorialGate final {
public:
    TutorialGate() = delete;

    using OnTutorialEnd = std::function<void(TutorialID)>;
    // Spawns (unless one is current) and binds onEnd to the current overlay, which calls it once;
    // answers whether a current overlay exists afterwards.
    using SpawnFunction = std::function<bool(TutorialID tutorialId, OnTutorialEnd onEnd)>;
    static inline SpawnFunction Spawn;

    static bool HasTutorialBeenPlayed(TutorialID tutorialId);
    static bool InstantiateTutorial(TutorialID tutorialId, OnTutorialEnd onEnd);
};

}  // namespace vxc
