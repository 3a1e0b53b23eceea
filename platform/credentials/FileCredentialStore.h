#pragma once
// The credential store kept in one JSON file of the data directory ("<data>/credentials.json"),
// apart from the preference store.
//
// Protection: this machine offers no OS keystore or keychain, so the file is protected by its
// mode: it is written user-only (0600), atomically (temporary file, then rename) on every
// change, so a crash leaves the old or the new contents, never a mix.
//
// Writes happen on the engine's background writer: a change copies the entries and returns,
// except the first write of the file in a run and the one after a failed write, which wait
// for the disk so that the caller learns of a failure. Flush (sign-out), the destructor and
// the engine's quit wait until the changes are on disk; a failure of a write that did not
// wait is logged when it happens and reported by the next change.
//
// - The file is read once, at construction. A missing file is an empty store. A file that
//   cannot be read or is not a JSON object of texts reads as empty (entries that are not
//   texts are dropped one by one) and is reported once, by file name or key; the next change
//   rewrites it.
// - A write that fails is logged by file name and reported by the false return; the change
//   still holds in memory and the next change writes everything again.
// - A key or value that is not valid UTF-8 cannot be kept in the file: Set refuses it and
//   returns false.
// - No value ever reaches the log, not even from a parse error of the file.

#include <filesystem>
#include <map>

#include "platform/credentials/CredentialStore.h"

namespace vxc::platform::credentials {

class FileCredentialStore final : public CredentialStore {
public:
    static constexpr const char* FILE_NAME = "credentials.json";

    explicit FileCredentialStore(std::filesystem::path path);

    bool Set(const std::string& key, const std::string& value) override;
    std::optional<std::string> Get(const std::string& key) const override;
    bool Remove(const std::string& key) override;
    bool Clear() override;
    bool Flush() override;

    ~FileCredentialStore() override;

    const std::filesystem::path& Path() const { return _path; }

private:
    void Load();
    bool Save();
    // The file lags behind the entries in memory.
    bool Lagging() const;

    std::filesystem::path _path;
    std::map<std::string, std::string> _values;
    // The file lags behind _values (a write that waited failed, or the file was corrupt);
    // a failed background write shows in the writer's state instead.
    bool _unsaved = false;
};

}  // namespace vxc::platform::credentials
