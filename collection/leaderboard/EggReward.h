#pragma once
// EggReward: the eggs of a reward: their count ("3 X") and the picture of the rarities they are
// of (the designer table keys pictures by the list of rarities with eggs, common first).
//
// Built into its holder by Build: "Count" and "EggImage".

#include <array>

#include "core/assets/EggRaritySpriteStorage.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class EggReward : public engine::Component {
public:
    static constexpr char EGG_COUNT_SUFFIX[] = " X";

    void Init(int count);
    // Counts of common, uncommon, rare, epic, legendary and mythical eggs.
    void Init(int common, int uncommon, int rare, int epic, int legendary, int mythical);

    static EggReward& Build(engine::GameObject& holder);

private:
    engine::Ref<engine::Text> _count;
    engine::Ref<engine::Image> _eggImage;
    EggRaritySpriteStorage _eggRaritySpriteStorage;
};

}  // namespace vxc
