/*
 * Keeps one process-wide table of clips by name. LoadLibrary checks a whole JSON list and then
 * passes each pair to Register, which Find later looks up. Clips are shared and immutable, so
 * replacing or clearing entries leaves clips held elsewhere intact.
 */
#include "engine/ui/AudioClip.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vxc::engine {
namespace {

// A static inside the function is built at first use, so it is ready even for callers that run
// during static initialisation.
std::map<std::string, std::shared_ptr<const AudioClip>>& Library() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> library;
    return library;
}

[[noreturn]] void Fail(const std::string& reason) {
    throw std::invalid_argument("[AudioClip] LoadLibrary: " + reason);
}

}  // namespace

AudioClip::AudioClip(std::string name, float length) : _name(std::move(name)), _length(length) {}

void AudioClip::LoadLibrary(const std::string& text) {
    auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_array()) Fail("not a JSON list");
    // Entries are gathered here first and registered only after the loop: if the third of three is
    // bad, the first two are not added either.
    std::vector<std::pair<std::string, float>> clips;
    for (const auto& entry : root) {
        if (!entry.is_object()) Fail("an entry is not an object");
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            Fail("an entry lacks its name");
        }
        auto length = entry.find("length");
        if (length == entry.end() || !length->is_number() || length->get<float>() < 0.0f) {
            Fail("clip \"" + name->get<std::string>() + "\" needs a length of 0 or more");
        }
        clips.emplace_back(name->get<std::string>(), length->get<float>());
    }
    // Registered in list order, so of two entries with the same name the later one stays.
    for (auto& [name, length] : clips) Register(name, length);
}

std::shared_ptr<const AudioClip> AudioClip::Register(std::string name, float length) {
    // The clip copies the name before the next line moves it into the key; the order matters.
    auto clip = std::make_shared<const AudioClip>(name, length);
    Library()[std::move(name)] = clip;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}

void AudioClip::ClearLibrary() { Library().clear(); }

}  // namespace vxc::engine
