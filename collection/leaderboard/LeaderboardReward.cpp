/*
 * Fills a reward band with its XP, points and two egg counts, and hides the parts that are zero.
 * The template builds the labels and both EggReward children, and Init then sets text and
 * visibility together.
 */
#include "collection/leaderboard/LeaderboardReward.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace vxc {

// Visibility is set both ways, so a band filled a second time shows a part again once its amount
// is above zero. With XP 50 and Points 0, "50 XP" shows and the points label is hidden.
void LeaderboardReward::Init(const BattleArenaLeaderboardRewards& reward) {
    if (_xp) {
        _xp->SetText(std::to_string(reward.XP) + XP_REWARD_SUFFIX);
        _xp->gameObject().SetActive(reward.XP > 0);
    }
    if (_points) {
        _points->SetText(std::to_string(reward.Points) + POINT_REWARD_SUFFIX);
        _points->gameObject().SetActive(reward.Points > 0);
    }
    if (_eggs) {
        // The one-number Init is used because the record gives just a total here, so the egg
        // picture stays as built.
        _eggs->Init(reward.RandomEggsCount);
        _eggs->gameObject().SetActive(reward.RandomEggsCount > 0);
    }
    if (_eggsBetter) {
        _eggsBetter->Init(reward.RandomEggsBetterCount);
        _eggsBetter->gameObject().SetActive(reward.RandomEggsBetterCount > 0);
    }
}

void LeaderboardReward::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        root.rectTransform()->SetSizeDelta({600.0f, 100.0f});
        auto& band = root.AddComponent<LeaderboardReward>();
        band._xp = &ScreenTemplates::AddText(root, "XP");
        band._points = &ScreenTemplates::AddText(root, "Points");
        band._eggs = &EggReward::Build(engine::GameObject::Create("Eggs", &root, true));
        band._eggsBetter = &EggReward::Build(engine::GameObject::Create("EggsBetter", &root, true));
        return root;
    });
}

}  // namespace vxc
