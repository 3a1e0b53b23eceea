#pragma once
// BattleArenaAlienSlot: the alien tile in arena context. After the AlienSlot set-up the slot
// icon, the picture and the slot text are painted white, then in the disabled colour when the
// tile holds an alien that no arena lists and either the live search mode is the arena's, or it
// is not and the tile is not a pick screen's (equipping). An empty tile is never dimmed.
//
// Template "BattleArenaAlienSlot": the layout of "AlienSlot" (core/widgets/WidgetTemplates.h) with
// this component in place of the plain slot.

#include <optional>

#include "core/widgets/AlienSlot.h"
#include "engine/ui/Color.h"

namespace vxc {

class BattleArenaAlienSlot : public AlienSlot {
public:
    static constexpr char TEMPLATE_NAME[] = "BattleArenaAlienSlot";
    static constexpr engine::Color DEFAULT_DISABLED_COLOR{0.35f, 0.35f, 0.35f, 1.0f};

    using AlienSlot::Init;
    void Init(const std::optional<Sprite>& slotSprite, const std::optional<OwnedAlien>& alien) override;
    void SetEquipping(bool equipping) { _equipping = equipping; }
    bool Equipping() const { return _equipping; }
    void SetDisabledAlienColor(engine::Color color) { _disabledAlienColor = color; }
    bool Dimmed() const { return _dimmed; }

    static void RegisterTemplate();

private:
    void Paint(engine::Color color);

    engine::Color _disabledAlienColor = DEFAULT_DISABLED_COLOR;
    bool _equipping = false;
    bool _dimmed = false;
};

}  // namespace vxc
