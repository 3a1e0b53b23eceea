#pragma once
// The folder that keeps the preference and credential stores: checked once at start-up, so that a
// run whose data would not be kept stops before it begins.

#include <filesystem>
#include <optional>
#include <string>

namespace vxc::app {

class DataFolder final {
public:
    DataFolder() = delete;

    // Creates the folder when it is missing (readable by the user only), checks that a file can be
    // written in it, and removes the temporary files that a crash left there mid-write. None when
    // the folder is ready, else the reason it cannot be used.
    static std::optional<std::string> Prepare(const std::filesystem::path& folder);
};

}  // namespace vxc::app
