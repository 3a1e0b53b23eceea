#include "platform/credentials/FileCredentialStore.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace vxc::platform::credentials {
namespace {

constexpr const char* LOG_PREFIX = "[FileCredentialStore] ";

// Whether the text survives a JSON round trip. The library's error message quotes the
// offending bytes, so it is never shown.
bool IsValidUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path path) : _path(std::move(path)) { Load(); }

void FileCredentialStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec) && !ec) return;

    auto text = engine::ReadWholeFile(_path);
    if (!text) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + _path.string() + " cannot be read; starting empty");
        _unsaved = true;
        return;
    }
    // Without exceptions: a parse error's message would quote the file's contents.
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + _path.string() + " is corrupt; starting empty");
        _unsaved = true;
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            _values[key] = value.get<std::string>();
        } else {
            engine::Debug::LogError(std::string(LOG_PREFIX) + _path.string() + ": the value of \"" + key +
                                    "\" is not a text; dropped");
            _unsaved = true;
        }
    }
}

bool FileCredentialStore::Save() {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) document[key] = value;
    std::string error;
    if (!engine::WriteFileAtomically(_path, document.dump(2) + "\n", &error)) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + "cannot write " + _path.string() + ": " + error);
        _unsaved = true;
        return false;
    }
    _unsaved = false;
    return true;
}

bool FileCredentialStore::Set(const std::string& key, const std::string& value) {
    if (!IsValidUtf8(key)) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + "Set: a key that is not valid UTF-8 was refused");
        return false;
    }
    if (!IsValidUtf8(value)) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + "Set: the value of \"" + key +
                                "\" is not valid UTF-8; not stored");
        return false;
    }
    auto found = _values.find(key);
    if (found != _values.end() && found->second == value && !_unsaved) return true;
    _values[key] = value;
    return Save();
}

std::optional<std::string> FileCredentialStore::Get(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end()) return std::nullopt;
    return found->second;
}

bool FileCredentialStore::Remove(const std::string& key) {
    if (_values.erase(key) == 0 && !_unsaved) return true;
    return Save();
}

bool FileCredentialStore::Clear() {
    if (_values.empty() && !_unsaved) return true;
    _values.clear();
    return Save();
}

}  // namespace vxc::platform::credentials
