/*
 * Keeps process-wide settings and deep-link delivery behind static calls, and forwards quitting to
 * the engine. One state object holds the values and is read and written without a lock. The
 * deep-link event is a separate static, so Reset has to handle both.
 */
#include "engine/Application.h"

#include <cstdlib>

#include "engine/Engine.h"

namespace vxc::engine {
namespace {

// A variable that is set but empty counts as unset and falls through to the next choice.
std::filesystem::path DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "vxc";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "vxc";
    }
    std::error_code ec;  // no usable temp folder: the current one
    return std::filesystem::temp_directory_path(ec) / "vxc";
}

struct ApplicationState {
    DevicePlatform platform = Application::DEFAULT_PLATFORM;
    std::string version = Application::DEFAULT_VERSION;
    std::filesystem::path dataPath = DefaultDataPath();
    std::vector<std::string> openedUrls;
    std::string absoluteUrl;
};

// Built on first use, so static constructors elsewhere can call in; the environment is read at
// that moment and again on Reset.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

Event<const std::string&>& DeepLinkEvent() {
    static Event<const std::string&> event;
    return event;
}

}  // namespace

DevicePlatform Application::Platform() { return State().platform; }
void Application::SetPlatform(DevicePlatform platform) { State().platform = platform; }
bool Application::IsMobilePlatform() { return State().platform != DevicePlatform::Web; }

std::string Application::Version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }

std::filesystem::path Application::PersistentDataPath() { return State().dataPath; }
void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

void Application::OpenURL(const std::string& url) { State().openedUrls.push_back(url); }
std::vector<std::string> Application::OpenedURLs() { return State().openedUrls; }

std::string Application::AbsoluteURL() { return State().absoluteUrl; }
Event<const std::string&>& Application::DeepLinkActivated() { return DeepLinkEvent(); }

void Application::DeliverDeepLink(const std::string& url) {
    // Stored before the event is raised, so a handler that reads AbsoluteURL sees the link it is
    // being called for.
    State().absoluteUrl = url;
    std::string delivered = url;  // a handler may deliver another link meanwhile
    DeepLinkEvent().Invoke(delivered);
}

void Application::Quit() {
    if (Engine::HasCurrent()) Engine::Current().Quit();
}

bool Application::IsQuitting() { return Engine::HasCurrent() && Engine::Current().IsQuitting(); }

Event<>& Application::OnQuitting() { return Engine::OnQuitting(); }

void Application::Reset() {
    // A fresh state works out the data path again, dropping any path that was set. The event is
    // emptied in place, so references to it stay valid.
    State() = ApplicationState();
    DeepLinkEvent().Clear();
}

}  // namespace vxc::engine
