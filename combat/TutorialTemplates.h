#pragma once
// The four tutorial overlay templates (asset "TutorialOverlays": {"Overlays": [{"TutorialID",
// "Template", "DarkenBackground", "StartingTextIndex"}]}, narrator texts from "TutorialMainTexts").
//
// Every overlay: root "<Template>" (TutorialPlayer and its action) with "Background" (Image, the
// backdrop) and "NarratorText" (Text). The combat overlay adds "NextText" (the tap hint),
// "AmountText" ("1/2") and "CloseButton" (hidden until the second page); the others add
// "ConfirmButton".

#include <string>
#include <tuple>
#include <vector>

#include "core/common/TutorialID.h"
#include "platform/json/Field.h"

namespace vxc {

class TutorialTemplates final {
public:
    TutorialTemplates() = delete;

    static constexpr char ASSET_NAME[] = "TutorialOverlays";
    static constexpr char TEXTS_ASSET_NAME[] = "TutorialMainTexts";
    static constexpr char NEXT_TEXT[] = "TAP TO CONTINUE";
    static constexpr char FIRST_PAGE_AMOUNT[] = "1/2";
    static constexpr char CLOSE_LABEL[] = "GOT IT";
    static constexpr char CONFIRM_LABEL[] = "OK";

    struct Overlay {
        vxc::TutorialID TutorialID = vxc::TutorialID::GameRules;
        std::string Template;
        bool DarkenBackground = false;
        int StartingTextIndex = 0;

        static constexpr auto Fields() {
            using namespace platform::json;
            return std::tuple{Field("TutorialID", &Overlay::TutorialID, EnumRule::Number),
                              Field("Template", &Overlay::Template),
                              Field("DarkenBackground", &Overlay::DarkenBackground),
                              Field("StartingTextIndex", &Overlay::StartingTextIndex)};
        }
    };

    // The overlays of the asset, in its order; throws AssetError when it cannot be read.
    static std::vector<Overlay> Overlays();
    // Registers the templates of every overlay with the current engine.
    static void Register();
};

}  // namespace vxc
