#pragma once
// The application as the game sees it: platform, version, data directory, opened URLs and
// deep links (injectable stand-ins; Reset restores the defaults), and quit, which goes to
// the current engine.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace vxc::engine {

// Where the build runs. A tablet is a phone platform; the game tells them apart by screen.
enum class DevicePlatform { Android, IOS, Web };

class Application {
public:
    static constexpr DevicePlatform DEFAULT_PLATFORM = DevicePlatform::Android;
    static constexpr const char* DEFAULT_VERSION = "0.1.0";

    static DevicePlatform Platform();
    static void SetPlatform(DevicePlatform platform);
    // Android and iOS.
    static bool IsMobilePlatform();

    static std::string Version();
    static void SetVersion(std::string version);

    // Where the preference store and credentials live: $XDG_DATA_HOME/vxc, else
    // $HOME/.local/share/vxc, unless set.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // Records the URL that the system browser would open.
    static void OpenURL(const std::string& url);
    static std::vector<std::string> OpenedURLs();

    // The last deep link delivered ("" before any), and the event raised with each one.
    static std::string AbsoluteURL();
    static Event<const std::string&>& DeepLinkActivated();
    static void DeliverDeepLink(const std::string& url);

    // See Engine::Quit. Without an engine it does nothing.
    static void Quit();
    // True from the start of quitting; false without an engine.
    static bool IsQuitting();
    // Raised once when quitting begins (see Engine::OnQuitting).
    static Event<>& OnQuitting();

    // Restores the defaults and drops the deep-link subscribers.
    static void Reset();
};

}  // namespace vxc::engine
