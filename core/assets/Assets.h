#pragma once
// Assets: the designer data that ships with the build, one JSON file per asset under the assets
// directory ("<directory>/<name>.json"), read through the JSON mapping layer.
//
// - Directory(): the folder set by SetDirectory; until then (or after SetDirectory({})) the
//   assets/ folder of the source tree this build came from. The app sets the folder it ships
//   with; tests may point it at fixture folders.
// - Load<T>(name): reads the asset as T. A type with SetAssetName(std::string) is given the
//   asset's name (its log texts name it). Throws AssetError, naming the asset, when the name is
//   not a plain relative name (empty, absolute, or with a ".." step), the file is missing or
//   unreadable, the text is not JSON (only the line and column are reported: assets carry
//   secrets such as the token signing key, which must not reach a log), it holds no value, or a
//   value has the wrong type (the key path is reported).
// Main thread only.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/Json.h"
#include "platform/json/Mapper.h"

namespace vxc {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets final {
public:
    Assets() = delete;

    static constexpr char EXTENSION[] = ".json";

    static const std::filesystem::path& Directory();
    // An empty path restores the source tree's assets folder.
    static void SetDirectory(std::filesystem::path directory);
    // Where the asset of that name lives (the name is not checked here).
    static std::filesystem::path PathOf(std::string_view name);

    template <class T>
    static T Load(std::string_view name);

private:
    // The asset's parsed JSON; throws AssetError as described above.
    static platform::json::Json ReadJson(std::string_view name);
    [[noreturn]] static void Fail(std::string_view name, const std::string& reason);
};

template <class T>
T Assets::Load(std::string_view name) {
    auto read = platform::json::ReadJson<T>(ReadJson(name));
    if (read.Failed()) Fail(name, read.Error());
    if (!read.HasValue()) Fail(name, "holds no value");
    T asset = std::move(read).Value();
    if constexpr (requires { asset.SetAssetName(std::string()); }) asset.SetAssetName(std::string(name));
    return asset;
}

}  // namespace vxc
