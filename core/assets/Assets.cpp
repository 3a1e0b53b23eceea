/*
 * Turns an asset name into parsed JSON: ReadJson checks the name, builds the path under the
 * current directory, reads the file and parses it. Each failed check goes to Fail, which throws
 * AssetError, so the later steps can rely on the earlier ones.
 */
#include "core/assets/Assets.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/json/JsonText.h"

namespace vxc {
namespace {

#ifndef VXC_DEFAULT_ASSETS_DIR
#define VXC_DEFAULT_ASSETS_DIR "assets"
#endif

std::filesystem::path& Current() {
    static std::filesystem::path directory = VXC_DEFAULT_ASSETS_DIR;
    return directory;
}

// Subfolders are accepted but no step upwards: "ui/icons" passes, while "ui/../icons" and an empty
// name do not.
bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    const std::filesystem::path path(name);
    // A rooted name must be refused because joining it to the directory with operator/ can discard
    // the directory.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& step : path) {
        if (step == "..") return false;
    }
    return true;
}

// The parser's position only: its message may quote the text around the fault.
std::string Position(const std::string& parserMessage) {
    static const std::regex POSITION("line [0-9]+, column [0-9]+");
    std::smatch match;
    if (std::regex_search(parserMessage, match, POSITION)) return " at " + match.str();
    return "";
}

}  // namespace

const std::filesystem::path& Assets::Directory() { return Current(); }

void Assets::SetDirectory(std::filesystem::path directory) {
    // An empty path restores the built-in default directory.
    Current() = directory.empty() ? std::filesystem::path(VXC_DEFAULT_ASSETS_DIR) : std::move(directory);
}

std::filesystem::path Assets::PathOf(std::string_view name) {
    // The extension is appended as text, so a dot inside the name is kept and not taken for an
    // extension.
    return Directory() / (std::string(name) + EXTENSION);
}

platform::json::Json Assets::ReadJson(std::string_view name) {
    if (!IsPlainName(name)) Fail(name, "is not a plain asset name");
    const auto path = PathOf(name);
    std::error_code error;
    // The error_code overload keeps a file-system error from throwing its own exception type; such
    // an error is reported as not found.
    if (!std::filesystem::is_regular_file(path, error)) Fail(name, "not found at " + path.string());
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that exists but cannot be opened has its fail bit set without end-of-file, and is
    // caught here.
    if (!file.good() && !file.eof()) Fail(name, "cannot be read from " + path.string());
    auto parsed = platform::json::Parse(text.str());
    if (parsed.Failed()) Fail(name, "is not valid JSON" + Position(parsed.Error()));
    if (!parsed.HasValue()) Fail(name, "holds no value");
    return std::move(parsed).Value();
}

void Assets::Fail(std::string_view name, const std::string& reason) {
    throw AssetError("[Assets] Load: \"" + std::string(name) + "\" " + reason);
}

}  // namespace vxc
