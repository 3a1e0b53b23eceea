#include "app/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/AtomicFile.h"

namespace vxc::app {

std::optional<std::string> DataFolder::Prepare(const std::filesystem::path& folder) {
    std::string error;
    if (!engine::CreateUserFolder(folder, &error)) return error;
    // A file in the folder, as the stores write theirs; the clean-up below would remove a leftover.
    std::string probe = (folder / "write-check.tmp.XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot write in " + folder.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    engine::RemoveStaleTempFiles(folder);
    return std::nullopt;
}

}  // namespace vxc::app
