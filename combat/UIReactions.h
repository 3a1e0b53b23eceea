#pragma once
// UIReactions: the in-match reactions. SendReaction adds the local player's reaction to the
// match's reactions collection ({"type", "user"}; the sender sees it when the snapshot brings it
// back, like the other player); in the tutorial nothing is sent and the reaction shows at once
// on the local side. Each snapshot shows its first new reaction of a type other than None as a
// floating picture over the sender's side, scaled by that side's factor.
//
// Reactions of another match are ignored: in the tutorial every arrival is, in a live match one
// whose sender is neither of the record's two players. A reaction type without a picture shows
// an empty one. Main thread only.

#include <optional>
#include <string>

#include "core/assets/SpriteStorage.h"
#include "core/match/ReactionData.h"
#include "core/match/ReactionType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class UIReactions : public engine::Component {
public:
    // Designer set-up. The pictures are keyed by the reaction type's name ("Devil").
    engine::Ref<engine::GameObject> _yourTransform;
    engine::Ref<engine::GameObject> _enemyTransform;
    float _yourScale = 1.0f;
    float _enemyScale = 1.0f;
    std::string _floatingImageTemplate;
    std::optional<SpriteStorage> _reactionSprites;

    void SendReaction(ReactionType type);
    void OnReactionDataChanged(const std::optional<std::vector<ReactionData>>& reactionData);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(engine::GameObject* anchor, float scale, ReactionType type);
    std::string SpriteOf(ReactionType type) const;

    engine::Subscription _reactionsChanged;
};

}  // namespace vxc
