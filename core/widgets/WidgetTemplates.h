#pragma once
// WidgetTemplates: registers with the current engine the templates of the shared alien and egg
// tiles, as the designers lay them out. Templates belong to one engine: register them anew for
// each.
//
// "AlienSlot": root "AlienSlot" (Button, ButtonHighlight, AlienSlot) with "Highlight"
// (hidden), "SlotIcon", "Picture" (the first additional image), "Shadow", "SlotText",
// "HealTime" (a TimerDisplay writing its own text) and "HealBar" (its fill on "HealBar/Fill").
// Materials "Grayscale" and "" (default); locked picture "locked_slot".
//
// "EggSelectSlot": root "EggSelectSlot" (Button, PassScrollToParent, EggSelectSlot) with
// "SlotIcon", "Picture" and "EggName".
namespace vxc {
namespace engine {
class GameObject;
}

class AlienSlot;

class WidgetTemplates final {
public:
    WidgetTemplates() = delete;
    static constexpr char GRAYSCALE_MATERIAL[] = "Grayscale";
    static constexpr char LOCKED_SPRITE[] = "locked_slot";
    static void Register();

    // Lays out an alien tile as "AlienSlot" is laid out, under a root of that name; `addSlot` puts
    // the tile's component (AlienSlot or a kind of it) on the root.
    static engine::GameObject& BuildAlienSlot(engine::GameObject& holder, const char* name,
                                              AlienSlot& (*addSlot)(engine::GameObject& root));
};

}  // namespace vxc
