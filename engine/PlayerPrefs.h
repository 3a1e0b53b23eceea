#pragma once
// The preference store: string keys holding a string, an int or a float, kept in one JSON
// file ("prefs.json") under Application::PersistentDataPath().
//
// - Loaded on first use, and again whenever the data directory differs from the one it was
//   loaded from (tests point it at a temporary folder).
// - Setters change memory only; Save writes the whole store atomically (temporary file, then
//   rename) with mode 0600. Nothing is written on its own: callers Save after they change it.
// - The write itself happens on a worker (see BackgroundFileWriter): Save copies the store
//   and returns, except for the first save of the file in a run and the save after a failed
//   write, which wait for the disk so that a failure reaches the caller. Quit (and
//   sign-out, through Flush) waits until the saves are on disk.
// - A file that is not a JSON object reads as an empty store, with one warning naming the
//   file; an entry of another kind (array, object, bool, null) is dropped with a warning
//   naming its key. Values never go to the log. Start-up never fails on the file.
// - A getter returns the default when the key is absent or holds another type.
// Main thread only.

#include <filesystem>
#include <string>

namespace vxc::engine {

class PlayerPrefs {
public:
    static constexpr const char* FILE_NAME = "prefs.json";

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store when it changed since the last load or save. False (with an error
    // logged naming the file) when the file cannot be written; the changes stay in memory
    // and the next Save tries again. A failure of a write that did not wait is logged when
    // it happens and reported by the next Save, which writes again.
    static bool Save();

    // Waits until every save so far is on disk. False when the last write failed.
    static bool Flush();

    // Forgets the store in memory, unsaved changes included, so the next use reads the file
    // again: what a restart of the app does.
    static void Reload();

    // The file of the current data directory.
    static std::filesystem::path FilePath();
};

}  // namespace vxc::engine
