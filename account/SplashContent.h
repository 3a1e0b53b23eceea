#pragma once
// SplashContent: the designer content of the splash sequence (asset "SplashScreens"): the
// pictures (sprite names), one caption per picture, how long a picture stays and how long each
// fade lasts (seconds). In designer data:
//   {"SplashScreens": [...], "SplashTexts": [...], "DisplayDuration": 5.0, "TextFadeDuration": 0.5}

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

struct SplashContent {
    static constexpr char ASSET[] = "SplashScreens";

    std::vector<std::string> SplashScreens;
    std::vector<std::string> SplashTexts;
    float DisplayDuration = 5.0f;
    float TextFadeDuration = 0.5f;

    // Throws AssetError when the asset cannot be read.
    static SplashContent Load(std::string_view assetName = ASSET);

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("SplashScreens", &SplashContent::SplashScreens),
                          Field("SplashTexts", &SplashContent::SplashTexts),
                          Field("DisplayDuration", &SplashContent::DisplayDuration),
                          Field("TextFadeDuration", &SplashContent::TextFadeDuration)};
    }
};

}  // namespace vxc
