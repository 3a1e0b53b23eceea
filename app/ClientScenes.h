#pragma once
// The client's scenes as this headless build has them: the boot scene holds the managers,
// whose start-up moves on to the menu scene; the menu scene shows its canvas, which makes the
// screens and hosts the popups; the combat scenes carry a plain canvas for their popups.

namespace vxc::app {

class ClientScenes {
public:
    static constexpr const char* BOOT_SCENE = "BootScene";
    static constexpr const char* MENU_SCENE = "MenuScene_Mobile";
    static constexpr const char* COMBAT_SCENE = "CombatScene_Mobile";
    static constexpr const char* TUTORIAL_SCENE = "TutorialCombatScene_Mobile";
    static constexpr const char* MENU_TITLE = "VXC";

    // Registers the scenes' builders and the screen templates with the current engine.
    static void Register();
};

}  // namespace vxc::app
