#pragma once
// The scenes the client moves between, registered with the current engine for tests. Each is
// empty unless the test gives it content (a builder run inside the scene).

#include <functional>
#include <map>
#include <string>

namespace vxc::testing {

inline constexpr const char* BOOT_SCENE = "BootScene";
inline constexpr const char* MENU_SCENE = "MenuScene_Mobile";
inline constexpr const char* COMBAT_SCENE = "CombatScene_Mobile";
inline constexpr const char* TUTORIAL_SCENE = "TutorialCombatScene_Mobile";

// Registers the four scenes; `content` maps a scene name to what its builder creates.
void RegisterClientScenes(const std::map<std::string, std::function<void()>>& content = {});

}  // namespace vxc::testing
