/*
 * Builds the season reward popup and fills it from one BattleArenaRewards record. The registered
 * factory creates the object tree, hands the text widgets to the popup through SetWidgets and
 * wires the continue button. Init then writes the numbers into those widgets, so it has to run
 * after SetWidgets: a widget that is not set is skipped silently.
 */
#include "core/screens/BattleArenaRewardScreen.h"

#include <algorithm>

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

// Shows `number` followed by `suffix`, or hides the line when the number is not above 0.
void ShowLine(const engine::Ref<engine::Text>& line, int number, const char* suffix) {
    if (!line) return;
    line->SetText(std::to_string(number) + suffix);
    line->gameObject().SetActive(number > 0);
}

// Each count text is named after its rarity, and its index in the group is the rarity's index in
// RARITY_NAMES. ShowGroup relies on that index to pair texts with counts.
BattleArenaRewardScreen::EggGroup BuildGroup(engine::GameObject& parent, const std::string& name) {
    BattleArenaRewardScreen::EggGroup group;
    auto& root = engine::GameObject::Create(name, &parent, true);
    group.root = root;
    for (std::size_t i = 0; i < BattleArenaRewardScreen::RARITY_COUNT; ++i) {
        group.counts[i] = ScreenTemplates::AddText(root, BattleArenaRewardScreen::RARITY_NAMES[i]);
    }
    return group;
}

}  // namespace

void BattleArenaRewardScreen::SetWidgets(engine::Text* xpText, engine::Text* pointsText, EggGroup randomEggs,
                                         EggGroup betterEggs) {
    _xpText = xpText;
    _pointsText = pointsText;
    _randomEggs = std::move(randomEggs);
    _betterEggs = std::move(betterEggs);
}

void BattleArenaRewardScreen::Init(const BattleArenaRewards& rewards) {
    _arenaUid = rewards.UID;
    ShowLine(_xpText, rewards.XP, XP_SUFFIX);
    ShowLine(_pointsText, rewards.Points, POINTS_SUFFIX);
    // Both lists must follow the order of RARITY_NAMES, common first; a swapped pair would show a
    // count under the wrong rarity without any error.
    ShowGroup(_randomEggs, {rewards.EggsCommonCount, rewards.EggsUncommonCount, rewards.EggsRareCount,
                            rewards.EggsEpicCount, rewards.EggsLegendaryCount, rewards.EggsMythicalCount});
    ShowGroup(_betterEggs, {rewards.EggsBetterCommonCount, rewards.EggsBetterUncommonCount,
                            rewards.EggsBetterRareCount, rewards.EggsBetterEpicCount,
                            rewards.EggsBetterLegendaryCount, rewards.EggsBetterMythicalCount});
}

void BattleArenaRewardScreen::ShowGroup(const EggGroup& group, const std::array<int, RARITY_COUNT>& counts) {
    int total = 0;
    for (std::size_t i = 0; i < RARITY_COUNT; ++i) {
        // Negative counts add nothing to the total, so they cannot cancel real eggs: counts of -1
        // and 1 give a total of 1 and the group is shown.
        total += std::max(counts[i], 0);
        // A rarity with no eggs still shows its 0; hiding works on the whole group, not on single
        // texts.
        if (group.counts[i]) group.counts[i]->SetText(std::to_string(counts[i]));
    }
    if (group.root) group.root->SetActive(total > 0);
}

void BattleArenaRewardScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<BattleArenaRewardScreen>();
        auto& xp = ScreenTemplates::AddText(root, "XPText");
        auto& points = ScreenTemplates::AddText(root, "PointsText");
        popup.SetWidgets(&xp, &points, BuildGroup(root, "RandomEggs"), BuildGroup(root, "BetterEggs"));
        // The button handler keeps a Ref instead of the local reference and tests it at each
        // press, so a press with an empty Ref does nothing.
        engine::Ref<BattleArenaRewardScreen> target(popup);
        ScreenTemplates::AddButton(root, "ContinueButton", "CONTINUE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
