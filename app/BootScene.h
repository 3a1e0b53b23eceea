#pragma once
// The first scene of the client: what the player sees while the game starts.

namespace vxc::app {

class BootScene {
public:
    static constexpr const char* NAME = "BootScene";
    static constexpr const char* TITLE = "VXC";

    // Registers the scene's builder with the current engine.
    static void Register();
};

}  // namespace vxc::app
