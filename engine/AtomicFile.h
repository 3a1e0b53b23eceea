#pragma once
// Whole-file reads and atomic writes for the stores kept in the data directory.

#include <filesystem>
#include <optional>
#include <string>

namespace vxc::engine {

// Writes to a temporary file beside `path`, flushes it, then renames it over `path`, so a
// crash leaves either the old or the new contents. The file gets `mode` (user-only by
// default). Creates missing parent folders. Returns false and sets `error` on failure.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents,
                         std::string* error = nullptr,
                         std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace vxc::engine
