#pragma once
// PrefsHandler: records kept as JSON texts under keys of the preference store.
//
// - LoadData<T>(key): the stored record; a new T when the key is absent, and also when the
//   stored text cannot be read as T (logged as a warning naming the key, never the value).
//   A stored JSON null (or blank text) reads as a new T too.
// - TryLoadData<T>(key): the same, but nothing where LoadData would make a new T for an absent
//   or unreadable key; for records whose parts are kept elsewhere too (the credential store).
// - SaveData(key, record): writes the record's JSON text and flushes the store.
// - DeleteData(key): deletes the key and flushes; an absent key changes and flushes nothing.
// Records are declared for the JSON mapping layer (platform/json/Field.h). Main thread only.

#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/json/Mapper.h"

namespace vxc {

class PrefsHandler final {
public:
    PrefsHandler() = delete;

    template <class T>
    static T LoadData(const std::string& key);
    template <class T>
    static std::optional<T> TryLoadData(const std::string& key);
    template <class T>
    static void SaveData(const std::string& key, const T& data);
    static void DeleteData(const std::string& key);

private:
    static void ReportUnreadable(const std::string& key);
    static void Store(const std::string& key, const std::string& text);
};

template <class T>
std::optional<T> PrefsHandler::TryLoadData(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    auto read = platform::json::Read<T>(engine::PlayerPrefs::GetString(key));
    if (read.Failed()) {
        ReportUnreadable(key);
        return std::nullopt;
    }
    return read.HasValue() ? std::move(read).Value() : T{};
}

template <class T>
T PrefsHandler::LoadData(const std::string& key) {
    auto data = TryLoadData<T>(key);
    return data ? std::move(*data) : T{};
}

template <class T>
void PrefsHandler::SaveData(const std::string& key, const T& data) {
    Store(key, platform::json::WriteText(data));
}

}  // namespace vxc
