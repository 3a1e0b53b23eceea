/*
 * Sends the player's reactions to the match and shows reactions as floating images at the anchor
 * of the side they came from. In a normal match SendReaction just uploads; an image appears when
 * OnReactionDataChanged receives the reaction data, the player's own included. During the tutorial
 * nothing is uploaded and incoming data is ignored, so SendReaction shows the image itself. Both
 * routes end in Show, and incoming data is handled only while the component is enabled.
 */
#include "combat/UIReactions.h"

#include "combat/FloatingComponent.h"
#include "combat/TutorialManager.h"
#include "core/match/FirestoreManager.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/widgets/ReactionItem.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "platform/json/EnumTable.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Exist is asked first so that the instance is not dereferenced when there is no manager.
bool TutorialRunning() { return TutorialManager::Exist() && TutorialManager::Instance()->IsTutorialEnabled; }

}  // namespace

void UIReactions::OnEnable() {
    _reactionsChanged = engine::Subscription(
        DataEvents::OnReactionDataChanged, [this](const std::optional<std::vector<ReactionData>>& reactions) {
            OnReactionDataChanged(reactions);
        });
}

void UIReactions::OnDisable() { _reactionsChanged.Reset(); }

void UIReactions::SendReaction(ReactionType type) {
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage) return;
    if (TutorialRunning()) {
        Show(_yourTransform.Get(), _yourScale, type);
        return;
    }
    const std::string matchId = storage->CachedAPIData ? storage->CachedAPIData->MatchUid : "";
    FirebaseSolution* cloud = FirestoreManager::Instance();
    // With no cloud connection or no match ID there is nowhere to send to, and the reaction is
    // dropped silently.
    if (!cloud || matchId.empty()) return;
    const auto& account = storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData() : nullptr;
    const ReactionItem item(type, account ? account->UID().value_or("") : "");
    try {
        cloud->AddReaction(matchId, platform::json::WriteText(item));
    } catch (const std::exception& error) {
        // Not confirmed to the player and not retried.
        engine::Debug::LogWarning(std::string("[UIReactions] SendReaction: ") + error.what());
    }
}

void UIReactions::OnReactionDataChanged(const std::optional<std::vector<ReactionData>>& reactionData) {
    if (!reactionData || TutorialRunning()) return;
    const ReactionData* shown = nullptr;
    for (const auto& reaction : *reactionData) {
        // One image per change at most: for an old entry, a new one of type None, then two new
        // typed ones, the third entry is shown and the fourth is not.
        if (reaction.NewReaction && reaction.Type != ReactionType::None) {
            shown = &reaction;
            break;
        }
    }
    if (!shown) return;
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto& live = storage && storage->FirestoreData ? storage->FirestoreData->GetMatchData() : nullptr;
    if (!live) return;
    const bool fromChallenger = shown->User == live->PlayerChallenger;
    if (!fromChallenger && shown->User != live->PlayerOpponent) return;  // not a player of this match
    // The sender is the local player when both flags agree: player one owns the challenger's
    // reactions (true == true), the other player owns the opponent's (false == false).
    const bool local = fromChallenger == live->IsPlayerOne();
    if (local) {
        Show(_yourTransform.Get(), _yourScale, shown->Type);
    } else {
        Show(_enemyTransform.Get(), _enemyScale, shown->Type);
    }
}

void UIReactions::Show(engine::GameObject* anchor, float scale, ReactionType type) {
    if (!anchor) return;
    engine::GameObject* object = engine::Templates::Instantiate(_floatingImageTemplate, anchor);
    if (!object) return;
    object->transform().SetPosition(anchor->transform().position());
    // Multiplies the template's own scale instead of replacing it: a template at 0.5 with a factor
    // of 2 ends up at 1.
    object->transform().SetLocalScale(object->transform().localScale() * scale);
    if (auto* image = object->GetComponent<FloatingImage>()) image->Init(SpriteOf(type));
}

std::string UIReactions::SpriteOf(ReactionType type) const {
    if (!_reactionSprites) return "";
    // Sprites are looked up by the enum member's name, so renaming a ReactionType member also
    // calls for renaming its sprite. When none is found, Show still creates the image and passes
    // an empty name to Init.
    const auto sprite =
        _reactionSprites->GetSprite(platform::json::MemberName(type).value_or(""), SpriteSize::Default);
    return sprite ? sprite->Name : "";
}

}  // namespace vxc
