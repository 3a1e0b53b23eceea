/*
 * Answers from local data whether a tutorial was completed, and forwards requests for an overlay
 * to the installed function.
 */
#include "menu/TutorialGate.h"

#include <algorithm>
#include <utility>

#include "core/state/LocalDataStorage.h"
#include "core/state/TutorialsCompleted.h"

namespace vxc {

bool TutorialGate::HasTutorialBeenPlayed(TutorialID tutorialId) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Without local data a tutorial counts as not played.
    if (storage == nullptr || !storage->TutorialsCompleted) return false;
    const auto& completed = storage->TutorialsCompleted->CompletedTutorials;
    return std::find(completed.begin(), completed.end(), tutorialId) != completed.end();
}

bool TutorialGate::InstantiateTutorial(TutorialID tutorialId, OnTutorialEnd onEnd) {
    // Calling an empty std::function throws, hence the test.
    if (!Spawn) return false;
    return Spawn(tutorialId, std::move(onEnd));
}

}  // namespace vxc
