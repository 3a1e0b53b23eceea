#pragma once
// Whole-file reads and atomic writes for the stores kept in the data directory.

#include <filesystem>
#include <optional>
#include <string>

namespace vxc::engine {

// Writes to a temporary file beside `path`, flushes it, then renames it over `path`, so a
// crash leaves either the old or the new contents. The file gets `mode` (user-only by
// default). Creates missing parent folders (CreateUserFolder). Returns false and sets `error`
// on failure.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents,
                         std::string* error = nullptr,
                         std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);

// Creates `folder` with its missing parents; the folder itself, when created here, is readable
// by the user only (0700). False and `error` set when it cannot be created or is no folder.
bool CreateUserFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Removes what writes cut short by a crash left in `folder`: the temporary files
// "<name>.tmp.XXXXXX" of WriteFileAtomically, which may hold secrets. For start-up, before
// anything writes there. Returns how many it removed.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace vxc::engine
