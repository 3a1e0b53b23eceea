/*
 * Keeps one process-wide store of typed values in memory and moves it to and from a JSON file.
 * Getters, setters and Save reach it through Loaded, which reads the file again when the current
 * path differs from the one last loaded. Changes only mark the store dirty; Save hands a copy of
 * the values to the background writer, and Flush waits for that writer.
 */
#include "engine/PlayerPrefs.h"

#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Log.h"

namespace vxc::engine {
namespace {

using Value = std::variant<std::string, int, float>;

// `loadedFrom` is empty before the first load and after Reload; an empty optional differs from
// every path, so the next use loads. `dirty` means changes not yet handed to the writer, not
// changes not yet on disk.
struct Store {
    std::optional<std::filesystem::path> loadedFrom;
    std::map<std::string, Value> values;
    bool dirty = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

void ReadFile(Store& store, const std::filesystem::path& file) {
    auto text = ReadWholeFile(file);
    if (!text) return;  // a fresh install has no file
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogWarning("[PlayerPrefs] Load: " + file.string() + " is corrupt; starting empty");
        return;
    }
    for (auto& [key, value] : root.items()) {
        // The JSON form picks the type: 3 becomes an int, 3.0 a float. 3000000000 is above INT_MAX
        // and is not a float, so it is dropped.
        if (value.is_string()) {
            store.values[key] = value.get<std::string>();
        } else if (value.is_number_integer() && value >= INT_MIN && value <= INT_MAX) {
            store.values[key] = value.get<int>();
        } else if (value.is_number_float()) {
            store.values[key] = static_cast<float>(value.get<double>());
        } else {
            Debug::LogWarning("[PlayerPrefs] Load: unreadable value under \"" + key + "\" in " +
                              file.string() + "; dropped");
        }
    }
}

// The store of the current data directory, loaded on first use.
Store& Loaded() {
    Store& store = TheStore();
    auto file = PlayerPrefs::FilePath();
    if (store.loadedFrom != file) {
        // Unsaved changes made under the former path are lost here.
        store.values.clear();
        store.dirty = false;
        // Set before the read, so that a missing or corrupt file counts as loaded and is not tried
        // again on every call.
        store.loadedFrom = file;
        BackgroundFileWriter::Instance().Flush(file);  // read what was last saved
        ReadFile(store, file);
    }
    return store;
}

// No conversion between types: a key set as int 3 and read as a float gives the default, not 3.0.
template <class T>
T Get(const std::string& key, T defaultValue) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

// Marks the store dirty even when the value is unchanged, so the next Save writes.
void Set(const std::string& key, Value value) {
    Store& store = Loaded();
    store.values[key] = std::move(value);
    store.dirty = true;
}

}  // namespace

std::filesystem::path PlayerPrefs::FilePath() { return Application::PersistentDataPath() / FILE_NAME; }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& store = Loaded();
    if (store.values.erase(key) > 0) store.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    if (!store.values.empty()) store.dirty = true;
    store.values.clear();
}

bool PlayerPrefs::Save() {
    Store& store = Loaded();
    auto& writer = BackgroundFileWriter::Instance();
    const std::filesystem::path& file = *store.loadedFrom;
    const auto state = writer.StateOf(file);
    // `dirty` is cleared when a write is handed over, before its result is known. After a failed
    // write the Failed state is therefore what makes a Save without new changes write again.
    if (!store.dirty && state != BackgroundFileWriter::State::Failed) return true;
    // The worker makes the text from this copy: the caller only pays for the copy.
    writer.Write(
        file,
        [values = store.values] {
            // Starting from an object makes an empty store come out as {}, which ReadFile accepts;
            // a null root would read back as corrupt.
            nlohmann::json root = nlohmann::json::object();
            for (auto& [key, value] : values) {
                std::visit([&](auto& v) { root[key] = v; }, value);
            }
            return root.dump();
        },
        [](const std::string& error) { Debug::LogError("[PlayerPrefs] Save: " + error); });
    store.dirty = false;
    if (state == BackgroundFileWriter::State::Written) return true;
    // The first save of the file in this run, or the one after a failure, waits for the
    // disk: a data directory that cannot be written is reported to the caller at once.
    return writer.Flush(file);
}

// Covers only what Save has handed over; changes made since then stay in memory.
bool PlayerPrefs::Flush() { return BackgroundFileWriter::Instance().Flush(FilePath()); }

// Uses TheStore, since Loaded could read the file just to have the result thrown away.
void PlayerPrefs::Reload() {
    Store& store = TheStore();
    store.loadedFrom.reset();
    store.values.clear();
    store.dirty = false;
}

}  // namespace vxc::engine
