/*
 * Replaces, reads and tidies whole files through POSIX calls and std::filesystem. A write first
 * makes sure the parent folder exists, fills a uniquely named temporary file and renames it over
 * the target as the last step. Failures on the way remove that file, while a crash can leave it
 * behind for RemoveStaleTempFiles, which recognises it by the same name pattern.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace vxc::engine {
namespace {

// Takes the reason from errno as it stands at the call, and returns false so that callers can fail
// in one statement.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents,
                         std::string* error, std::filesystem::perms mode) {
    if (path.has_parent_path() && !CreateUserFolder(path.parent_path(), error)) return false;

    // Kept in the target's folder because rename cannot cross file systems. mkstemp overwrites the
    // X's in place, so `temp` then holds the real name.
    std::string temp = path.string() + ".tmp.XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(error, "cannot create " + temp);
    // mkstemp already makes the file user-only; set exactly the requested mode.
    ::fchmod(fd, static_cast<mode_t>(mode));

    const char* data = contents.data();
    std::size_t left = contents.size();
    // One call may take only part of the data: if 4 of 10 bytes go out, the next pass sends the
    // remaining 6. Empty contents skip the loop and give an empty file.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // Interrupted by a signal before writing anything, so the same bytes are tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(error, "cannot write " + temp);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot flush " + temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot rename onto " + path.string());
    }
    return true;
}

bool CreateUserFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (std::filesystem::exists(folder, ec)) {
        if (error) *error = folder.string() + " is not a folder";
        return false;
    }
    // create_directories also returns false when the parents already exist, so only `ec` tells a
    // failure. These parents get default permissions, unlike the folder itself.
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !std::filesystem::create_directories(folder.parent_path(), ec) && ec) {
        if (error) *error = "cannot create folder " + folder.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Another process may create the folder after the checks above; that counts as success.
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 &&
        !(errno == EEXIST && std::filesystem::is_directory(folder, ec)))
        return Fail(error, "cannot create folder " + folder.string());
    return true;
}

int RemoveStaleTempFiles(const std::filesystem::path& folder) {
    constexpr std::string_view MARK = ".tmp.";
    constexpr std::size_t SUFFIX = 6;  // mkstemp's XXXXXX
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Keeps the unsigned subtraction below from wrapping. For "a.tmp.Ab12Cd", 12 characters
        // long, `mark` is 12 - 6 - 5 = 1.
        if (name.size() <= MARK.size() + SUFFIX) continue;
        const std::size_t mark = name.size() - SUFFIX - MARK.size();
        if (mark == 0 || name.compare(mark, MARK.size(), MARK) != 0) continue;
        const bool random = std::all_of(name.end() - SUFFIX, name.end(),
                                        [](unsigned char c) { return std::isalnum(c) != 0; });
        std::error_code kind;
        if (!random || entry.is_directory(kind)) continue;
        if (std::filesystem::remove(entry.path(), kind)) ++removed;
    }
    return removed;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An existing empty file gives an empty string, not nullopt.
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace vxc::engine
