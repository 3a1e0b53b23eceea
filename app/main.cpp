// The vxc client, headless: boots the engine on the real clock, loads the boot scene (whose
// managers move on to the menu), runs a number of frames and prints what the screen shows.
//
//   vxc [--frames N] [--data-dir DIR] | --help
//     --frames N      frames to run (default 120), then the UI text dump on stdout
//     --data-dir DIR  where the preference store and the credential store live
//                     (default: the platform's data directory); a folder that cannot be created
//                     or written stops the run with one line on stderr and exit code 1
//     --help          this usage on stdout, exit code 0

#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/ClientScenes.h"
#include "app/DataFolder.h"
#include "core/persistence/SecureStorage.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/ui/UI.h"
#include "platform/credentials/FileCredentialStore.h"

namespace {

constexpr int DEFAULT_FRAMES = 120;
constexpr const char* USAGE = "usage: vxc [--frames N] [--data-dir DIR] | --help\n";

struct Options {
    int frames = DEFAULT_FRAMES;
    std::filesystem::path dataDir;
    bool help = false;
};

// False on a bad command line.
bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string_view value = argv[++i];
        if (argument == "--frames") {
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.frames);
            if (error != std::errc() || end != value.data() + value.size() || options.frames < 0)
                return false;
        } else if (argument == "--data-dir" && !value.empty()) {
            options.dataDir = value;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::cerr << USAGE;
        return 2;
    }
    if (options.help) {
        std::cout << USAGE;
        return 0;
    }
    if (!options.dataDir.empty()) vxc::engine::Application::SetPersistentDataPath(options.dataDir);
    // Nothing the run stores would be kept in a folder that cannot be written.
    if (auto problem = vxc::app::DataFolder::Prepare(vxc::engine::Application::PersistentDataPath())) {
        std::cerr << "vxc: data folder " << vxc::engine::Application::PersistentDataPath().string()
                  << " cannot be used: " << *problem << "\n";
        return 1;
    }

    vxc::engine::Engine engine;
    vxc::SecureStorage::Set(std::make_unique<vxc::platform::credentials::FileCredentialStore>(
        vxc::engine::Application::PersistentDataPath() /
        vxc::platform::credentials::FileCredentialStore::FILE_NAME));
    vxc::app::ClientScenes::Register();
    if (!vxc::engine::SceneManager::LoadSceneAsync(vxc::app::ClientScenes::BOOT_SCENE)) return 1;
    engine.RunFrames(options.frames);
    std::cout << vxc::engine::UI::Dump() << std::flush;
    engine.Quit();
    return 0;
}
