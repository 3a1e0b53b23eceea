// The vxc client, headless: boots the engine on the real clock, loads the boot scene, runs
// a number of frames and prints what the screen shows.
//
//   vxc [--frames N]    N frames (default 120), then the UI text dump on stdout

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/BootScene.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/ui/UI.h"

namespace {

constexpr int DEFAULT_FRAMES = 120;
constexpr const char* USAGE = "usage: vxc [--frames N]\n";

// False on a bad command line.
bool ParseArguments(int argc, char** argv, int& frames) {
    frames = DEFAULT_FRAMES;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--frames" && i + 1 < argc) {
            std::string_view value = argv[++i];
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
            if (error != std::errc() || end != value.data() + value.size() || frames < 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    if (!ParseArguments(argc, argv, frames)) {
        std::cerr << USAGE;
        return 2;
    }
    vxc::engine::Engine engine;
    vxc::app::BootScene::Register();
    if (!vxc::engine::SceneManager::LoadSceneAsync(vxc::app::BootScene::NAME)) return 1;
    engine.RunFrames(frames);
    std::cout << vxc::engine::UI::Dump() << std::flush;
    engine.Quit();
    return 0;
}
