/*
 * Reads are answered from a map in memory, and the JSON file is a copy that may trail behind it.
 * The constructor fills the map through Load, and each change edits the map first and then hands
 * the whole of it to the shared background writer through Save. Two signals, the _unsaved flag and
 * the writer's state for this path, tell whether the file trails; Lagging joins them so that a
 * change that alters nothing can still trigger a rewrite.
 */
#include "platform/credentials/FileCredentialStore.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Log.h"

namespace vxc::platform::credentials {
namespace {

constexpr const char* LOG_PREFIX = "[FileCredentialStore] ";

// Whether the text survives a JSON round trip. The library's error message quotes the
// offending bytes, so it is never shown.
bool IsValidUtf8(const std::string& text) {
    // Building the json value checks nothing; it is dump, with its default strict handling, that
    // throws on malformed UTF-8.
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

using engine::BackgroundFileWriter;

FileCredentialStore::FileCredentialStore(std::filesystem::path path) : _path(std::move(path)) {
    BackgroundFileWriter::Instance().Flush(_path);  // read what was last written
    Load();
}

FileCredentialStore::~FileCredentialStore() { Flush(); }

bool FileCredentialStore::Flush() { return BackgroundFileWriter::Instance().Flush(_path); }

bool FileCredentialStore::Lagging() const {
    // A background failure comes after Save has already returned true, so the flag alone would
    // miss it.
    return _unsaved || BackgroundFileWriter::Instance().StateOf(_path) == BackgroundFileWriter::State::Failed;
}

void FileCredentialStore::Load() {
    std::error_code ec;
    // Only a file known to be absent returns quietly; if the check itself fails, the read below
    // decides and reports.
    if (!std::filesystem::exists(_path, ec) && !ec) return;

    auto text = engine::ReadWholeFile(_path);
    if (!text) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + _path.string() + " cannot be read; starting empty");
        // Marks the file for rewriting, so that even a Clear of the empty map goes through to
        // Save.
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
    auto& writer = BackgroundFileWriter::Instance();
    // Taken before Write, because it must tell how the previous write ended, not this one.
    const auto state = writer.StateOf(_path);
    // Both closures own copies instead of using this object, so later changes to the map cannot
    // disturb a write in progress.
    writer.Write(
        _path,
        [values = _values] {
            nlohmann::json document = nlohmann::json::object();
            for (const auto& [key, value] : values) document[key] = value;
            return document.dump(2) + "\n";
        },
        [path = _path](const std::string& error) {
            engine::Debug::LogError(std::string(LOG_PREFIX) + "cannot write " + path.string() + ": " + error);
        });
    // The queued write carries every entry, so earlier gaps are covered; from here a failure shows
    // in the writer's state.
    _unsaved = false;
    if (state == BackgroundFileWriter::State::Written) return true;
    // The first write of the file in this run, or the one after a failure: wait for it.
    if (!writer.Flush(_path)) {
        _unsaved = true;
        return false;
    }
    return true;
}

bool FileCredentialStore::Set(const std::string& key, const std::string& value) {
    // Both checks come before the map is touched: a refused call leaves the old value in place,
    // and one bad entry would make dump throw for the whole file.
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
    // An equal value is skipped only when the file is up to date; after a failed write, repeating
    // the same Set tries again.
    if (found != _values.end() && found->second == value && !Lagging()) return true;
    _values[key] = value;
    return Save();
}

std::optional<std::string> FileCredentialStore::Get(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end()) return std::nullopt;
    return found->second;
}

bool FileCredentialStore::Remove(const std::string& key) {
    // The erase runs first, so an absent key still reaches Save when the file trails.
    if (_values.erase(key) == 0 && !Lagging()) return true;
    return Save();
}

bool FileCredentialStore::Clear() {
    if (_values.empty() && !Lagging()) return true;
    _values.clear();
    return Save();
}

}  // namespace vxc::platform::credentials
