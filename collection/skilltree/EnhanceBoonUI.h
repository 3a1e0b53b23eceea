#pragma once
// EnhanceBoonUI: one node of an alien's skill tree: its description, and, when it can be
// reached (its parent owned, or for a root the other root not owned), its boon icon, its drop
// chance and its price in skill points, with a buy button that works while the node is not
// owned and the alien has the points. An owned node reads "OWNED" and fills the pipe above it.
//
// Template "EnhanceBoonUI": root "EnhanceBoonUI" (120 high) with "BoonIcon", "BoonTitle",
// "BoonDescription", "OwnedImage", "OwnedText", "LockedBlock" and "BuyButton".

#include <string>

#include "client/records/EnhanceBoon.h"
#include "collection/skilltree/TreePipe.h"
#include "core/assets/BoonTypeIconStorage.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class EnhanceBoonUI : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "EnhanceBoonUI";
    static constexpr char OWNED_TEXT[] = "OWNED";
    static constexpr char AVAILABLE_TEXT_PREFIX[] = "SKILL POINTS: ";
    static constexpr char DROP_CHANCE_PREFIX[] = "DROP CHANCE ";
    static constexpr char DROP_CHANCE_SUFFIX[] = "%";
    static constexpr engine::Color DEFAULT_SP_COLOR{1.0f, 0.84f, 0.0f, 1.0f};

    // Raised with the node's uid when the buy button is pressed.
    engine::Event<const std::string&> OnSkillBought;

    void Init(const EnhanceBoon& enhanceBoon, int skillPoints, TreePipe* treePipe, bool available);
    // Bound to the buy button.
    void Buy();
    // Shows again what the last Init gave (a purchase that failed left the button off).
    void Restore();

    const EnhanceBoon& Boon() const { return _enhanceBoon; }

    // Designer set-up.
    struct Widgets {
        engine::Image* boonIcon = nullptr;
        engine::Text* boonTitle = nullptr;
        engine::Text* boonDescription = nullptr;
        engine::GameObject* ownedImage = nullptr;
        engine::Text* ownedText = nullptr;
        engine::GameObject* lockedBlock = nullptr;
        engine::Button* buyButton = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetSpColor(engine::Color color) { _spColor = color; }
    void SetBoonTypeIconStorage(BoonTypeIconStorage storage) { _boonTypeIconStorage = std::move(storage); }

    static void RegisterTemplate();

private:
    BoonTypeIconStorage _boonTypeIconStorage;
    engine::Ref<engine::Image> _boonIcon;
    engine::Ref<engine::Text> _boonTitle;
    engine::Ref<engine::Text> _boonDescription;
    engine::Ref<engine::GameObject> _ownedImage;
    engine::Ref<engine::Text> _ownedText;
    engine::Ref<engine::GameObject> _lockedBlock;
    engine::Color _spColor = DEFAULT_SP_COLOR;
    engine::Ref<engine::Button> _buyButton;
    EnhanceBoon _enhanceBoon;
    engine::Ref<TreePipe> _treePipe;
    int _skillPoints = 0;
    bool _available = false;
};

}  // namespace vxc
