/*
 * Reads the splash content from a named asset through the shared loader.
 */
#include "account/SplashContent.h"

#include "core/assets/Assets.h"

namespace vxc {

SplashContent SplashContent::Load(std::string_view assetName) {
    return Assets::Load<SplashContent>(assetName);
}

}  // namespace vxc
