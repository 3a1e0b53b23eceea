/*
 * Shows what an arena match paid out and confirms it to the server. Init fills the lines and egg
 * groups, hiding those that are empty, and keeps the arena's UID, which Continue later sends, so
 * Init has to come first. Continue closes the popup only once the server has acknowledged; the
 * close button just closes it.
 */
#include "collection/leaderboard/BattleArenaRewardScreen.h"

#include "client/api/APIManager.h"
#include "core/audio/AudioManager.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

// A line is shown only for a positive amount: 50 gives "50" plus the suffix, while 0 hides the
// whole text object.
void ShowLine(const engine::Ref<engine::Text>& line, int value, const char* suffix) {
    if (!line) return;
    line->SetText(std::to_string(value) + suffix);
    line->gameObject().SetActive(value > 0);
}

void ShowEggs(const engine::Ref<EggReward>& eggs, const std::array<int, 6>& counts) {
    if (!eggs) return;
    // The group is judged by its sum: counts of 2, 0, 0, 1, 0, 0 give 3, so it is shown and
    // filled. A sum of 0 hides it and skips its Init.
    int sum = 0;
    for (int count : counts) sum += count;
    eggs->gameObject().SetActive(sum > 0);
    if (sum > 0) eggs->Init(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
}

}  // namespace

void BattleArenaRewardScreen::Init(const BattleArenaRewards& rewards) {
    _arenaUID = rewards.UID;
    ShowLine(_xp, rewards.XP, XP_REWARD_SUFFIX);
    ShowLine(_points, rewards.Points, POINT_REWARD_SUFFIX);
    // The counts are passed on by position, so both lists must keep the order from common to
    // mythical.
    ShowEggs(_eggs, {rewards.EggsCommonCount, rewards.EggsUncommonCount, rewards.EggsRareCount,
                     rewards.EggsEpicCount, rewards.EggsLegendaryCount, rewards.EggsMythicalCount});
    ShowEggs(_eggsBetter, {rewards.EggsBetterCommonCount, rewards.EggsBetterUncommonCount,
                           rewards.EggsBetterRareCount, rewards.EggsBetterEpicCount,
                           rewards.EggsBetterLegendaryCount, rewards.EggsBetterMythicalCount});
    // A win sound still running (the match just won) starts again with the reward; otherwise the
    // popup is silent.
    if (AudioManager* audio = AudioManager::Instance(); audio && audio->IsPlaying(SoundType::SFXEndWin))
        audio->Play(SoundType::SFXEndWin);
}

// Both buttons switch together, so while a request runs the player can neither send a second one
// nor close the popup in the middle of it.
void BattleArenaRewardScreen::SetButtons(bool interactable) {
    if (_closeButton) _closeButton->SetInteractable(interactable);
    if (_continueButton) _continueButton->SetInteractable(interactable);
}

engine::Task<void> BattleArenaRewardScreen::Continue() {
    SetButtons(false);
    // The flag is shared because the reply may come after this coroutine has ended with the popup.
    auto acknowledged = std::make_shared<bool>(false);
    engine::Ref<BattleArenaRewardScreen> self(this);
    auto onSuccess = [acknowledged] { *acknowledged = true; };
    // The buttons come back on an error so that the player can try again or close. The Ref is
    // tested first, and the message is shown even if the popup is gone.
    auto onError = [self](const std::string& message) {
        if (self) self->SetButtons(true);
        ScreenManager::ShowError(message);
    };
    engine::Task<void> ack = APIManager::AckBattleArenaReward(_arenaUID, onSuccess, onError);
    co_await ack.BoundTo(Lifetime());
    // A failed request also ends the wait, so the flag, not the end of the wait, decides about
    // closing.
    if (*acknowledged) Close();
}

void BattleArenaRewardScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<BattleArenaRewardScreen>();
        popup._xp = &ScreenTemplates::AddText(root, "XPText");
        popup._points = &ScreenTemplates::AddText(root, "PointsText");
        popup._eggs = &EggReward::Build(engine::GameObject::Create("Eggs", &root, true));
        popup._eggsBetter = &EggReward::Build(engine::GameObject::Create("EggsBetter", &root, true));
        // The button handlers hold a Ref to the popup and test it before each call.
        engine::Ref<BattleArenaRewardScreen> target(popup);
        popup._continueButton = &ScreenTemplates::AddButton(root, "ContinueButton", "CONTINUE", [target] {
            if (target) target->Continue();
        });
        popup._closeButton = &ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
