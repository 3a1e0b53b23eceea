#pragma once
// MatchmakingAlienSlot: one side's alien on the waiting screen. Until the alien is known its
// picture turns (LoadingWheel); Init with an alien stops the wheel, sets the picture straight,
// shows the alien's icon and its name in upper case.
//
// Built by Build under a parent: "SlotIcon", "Picture" (with the wheel), "SlotText".

#include <optional>
#include <string>

#include "core/assets/Sprite.h"
#include "core/records/OwnedAlien.h"
#include "core/widgets/BaseSlot.h"
#include "core/widgets/LoadingWheel.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class MatchmakingAlienSlot : public BaseSlot {
public:
    void SetWidgets(LoadingWheel* loadingWheel, engine::Text* slotText) {
        _loadingWheel = loadingWheel;
        _slotText = slotText;
    }

    using BaseSlot::Init;
    void Init(const std::optional<Sprite>& slotSprite, const std::optional<OwnedAlien>& alien);
    const std::optional<OwnedAlien>& Alien() const { return _alien; }

    static MatchmakingAlienSlot& Build(engine::GameObject& parent, const std::string& name);

private:
    engine::Ref<LoadingWheel> _loadingWheel;
    engine::Ref<engine::Text> _slotText;
    std::optional<OwnedAlien> _alien;
};

}  // namespace vxc
