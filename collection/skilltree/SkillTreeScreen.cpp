/*
 * Drives an alien's skill tree from server reply to finished columns, and from a tapped node to a
 * reloaded tree. Init requests the tree, OnGetSkillTreeSuccess stores the reply and starts
 * BuildTree, and BuildTree has SetUpBranch fill one column per branch. The stored response feeds
 * each build, while _boons pairs the created nodes with their event subscriptions. OnSkillBought
 * drops those subscriptions before posting, then either restores them or runs Init again. Widgets
 * have to be set before Init, since a missing one is skipped rather than created.
 */
#include "collection/skilltree/SkillTreeScreen.h"

#include <algorithm>

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "collection/skilltree/TransmuteScreen.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/ScreenEvents.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

// An object without a RectTransform counts as zero height, so it adds nothing to a column.
float HeightOf(const engine::GameObject& object) {
    engine::RectTransform* rect = object.rectTransform();
    return rect ? rect->sizeDelta().y : 0.0f;
}

// A column's height follows its content: the heights of its children still there.
void FitColumn(engine::GameObject& column) {
    // Summing starts from zero on each call, so refitting a column replaces its height instead of
    // growing it. Two pipes of 40 alone give 80, and a column with no remaining children shrinks
    // to 0.
    float height = 0.0f;
    for (int i = 0; i < column.childCount(); ++i) {
        const engine::GameObject& child = column.GetChild(i);
        // A child marked for destruction can still be listed under its parent, so nodes of the
        // previous tree must be left out of the sum.
        if (!child.IsDestroyRequested()) height += HeightOf(child);
    }
    if (engine::RectTransform* rect = column.rectTransform())
        rect->SetSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace

void SkillTreeScreen::SetWidgets(const Widgets& widgets) {
    _spAmount = widgets.spAmount;
    _alienName = widgets.alienName;
    _alienIcon = widgets.alienIcon;
    _topLeftFill = widgets.topLeftFill;
    _topRightFill = widgets.topRightFill;
    _leftSpawnTransform = widgets.leftSpawnTransform;
    _rightSpawnTransform = widgets.rightSpawnTransform;
    _contentRect = widgets.contentRect;
    // The remembered height belongs to the previous content object. Dropping it makes the next
    // BuildTree measure the new one.
    _templateContentHeight.reset();
    _blackScreen = widgets.blackScreen;
}

void SkillTreeScreen::SetTemplates(std::string enhanceBoonTemplate, std::string treePipeTemplate) {
    _enhanceBoonTemplate = std::move(enhanceBoonTemplate);
    _treePipeTemplate = std::move(treePipeTemplate);
}

// Entries whose node no longer exists are skipped, so the result can be shorter than _boons. The
// pointers are borrowed: a reload replaces the nodes behind them.
std::vector<EnhanceBoonUI*> SkillTreeScreen::Boons() const {
    std::vector<EnhanceBoonUI*> boons;
    for (const BoonSubscription& entry : _boons) {
        if (entry.boon) boons.push_back(entry.boon.Get());
    }
    return boons;
}

engine::Task<void> SkillTreeScreen::Init(OwnedAlien alien) {
    if (_blackScreen) _blackScreen->SetActive(true);
    // The parameter is a copy, so OnSkillBought can pass _alien itself without this move reading
    // from its own target.
    _alien = std::move(alien);
    // Has to run before the clear, because the subscription ids live in _boons. Clearing first
    // would leave old nodes still calling this screen.
    UnsubscribeBoons();
    _boons.clear();

    engine::Ref<SkillTreeScreen> self(this);
    // The reply may arrive after the screen has gone, so the handler holds a Ref and tests it
    // instead of capturing this.
    auto onSuccess = [self](const std::shared_ptr<SkillTreeResponse>& response) {
        if (self && response) self->OnGetSkillTreeSuccess(*response);
    };
    auto onError = [](const std::string& message) { ScreenManager::ShowError(message); };
    auto request = APIManager::GetSkillTree(_alien.AlienUID, onSuccess, onError);
    std::shared_ptr<SkillTreeResponse> response = co_await request.BoundTo(Lifetime());
    if (response) _skillTreeResponse = *response;
}

void SkillTreeScreen::OnGetSkillTreeSuccess(const SkillTreeResponse& response) {
    _skillTreeResponse = response;
    if (_spAmount) {
        _spAmount->SetText(std::string(SKILL_POINTS_PREFIX) + "<color=#" + CollectionUi::Rgb(_spColor) + ">" +
                           std::to_string(response.SkillPoints) + "</color>");
    }
    if (_alienName) _alienName->SetText(ScreenTemplates::ToUpper(_alien.Name));
    if (_alienIcon) _alienIcon->SetSprite(CollectionUi::IconName(_alien.Name));
    // An inactive screen takes the new response, texts and icon but starts no build, so its
    // columns and overlay stay as they were.
    if (!IsActiveAndEnabled()) return;
    // A build from an earlier reply may still be in its layout wait. Stopping it keeps two builds
    // from both resizing the content and lifting the overlay.
    StopCoroutine(_buildRoutine);
    _buildRoutine = StartCoroutine(BuildTree());
}

engine::Routine SkillTreeScreen::BuildTree() {
    // This reference and the two pointers below look into _skillTreeResponse. They are used only
    // before the wait, because a new reply may replace the response while the routine is
    // suspended.
    const std::vector<SkillTreeBranch>& branches = _skillTreeResponse->SkillTreeBranches;
    const SkillTreeBranch* second = branches.size() > 1 ? &branches[1] : nullptr;
    const SkillTreeBranch* first = branches.empty() ? nullptr : &branches[0];
    // Each column receives the opposite branch so that its root can be locked by the other root.
    // With a single branch, second is null and the left root has no rival. The right column is
    // still visited, which clears what an earlier tree left there. Branches past the second are
    // not drawn.
    SetUpBranch(0, second, _topLeftFill.Get(), _leftSpawnTransform.Get());
    SetUpBranch(1, first, _topRightFill.Get(), _rightSpawnTransform.Get());

    co_await engine::WaitForSeconds(LAYOUT_WAIT_SECONDS);

    if (engine::RectTransform* content = _contentRect ? _contentRect->rectTransform() : nullptr) {
        // Remembered once, so that reloads add to the original height and not to the last result.
        // With a template height of 300 and columns of 200 and 500, the content becomes 800.
        // Measuring again on the next load would start from 800 and give 1300.
        if (!_templateContentHeight) _templateContentHeight = content->sizeDelta().y;
        float left = _leftSpawnTransform ? HeightOf(*_leftSpawnTransform) : 0.0f;
        float right = _rightSpawnTransform ? HeightOf(*_rightSpawnTransform) : 0.0f;
        content->SetSizeDelta({content->sizeDelta().x, *_templateContentHeight + std::max(left, right)});
    }
    if (_blackScreen) _blackScreen->SetActive(false);
}

// Rebuilds one column from scratch: clears it, adds a pipe and a node for each entry after the
// first, then fits the height. The first entry uses topPipe instead, which stands outside the
// column in the registered template and so is neither cleared nor measured here. A branch index
// the response lacks leaves an emptied, refitted column.
void SkillTreeScreen::SetUpBranch(std::size_t branchIndex, const SkillTreeBranch* otherBranch,
                                  TreePipe* topPipe, engine::GameObject* column) {
    if (!_skillTreeResponse || !column) return;
    CollectionUi::DestroyChildren(*column);
    const std::vector<SkillTreeBranch>& branches = _skillTreeResponse->SkillTreeBranches;
    if (branchIndex < branches.size()) {
        const SkillTreeBranch& branch = branches[branchIndex];
        for (std::size_t i = 0; i < branch.EnhanceBoons.size(); ++i) {
            const EnhanceBoon& node = branch.EnhanceBoons[i];
            bool available = false;
            TreePipe* pipe = nullptr;
            // Position decides what the root is, not ParentId: the first entry of a branch is
            // treated as the root even if it names a parent.
            if (i == 0) {
                // Once one root is owned, the other one is out of reach.
                bool otherRootApplied = otherBranch && !otherBranch->EnhanceBoons.empty() &&
                                        otherBranch->EnhanceBoons[0].IsApplied;
                available = !otherRootApplied;
                pipe = topPipe;
            } else {
                // Only a direct parent in the same branch counts. If node 1 is applied, node 2 has
                // parent 1 and is not applied, and node 3 has parent 2, then 2 is available and 3
                // is not. A later node without a ParentId matches nothing and stays unavailable.
                auto parent = std::find_if(branch.EnhanceBoons.begin(), branch.EnhanceBoons.end(),
                                           [&](const EnhanceBoon& candidate) {
                                               return node.ParentId && candidate.Id == *node.ParentId;
                                           });
                // A parent missing from the branch leaves the node out of reach.
                available = parent != branch.EnhanceBoons.end() && parent->IsApplied;
                // Created before its node, so the pipe comes first among the column's children and
                // leads into that node.
                engine::GameObject* pipeObject = engine::Templates::Instantiate(_treePipeTemplate, column);
                if (pipeObject) {
                    pipeObject->SetName("Pipe_" + std::to_string(node.Id));
                    pipe = pipeObject->GetComponent<TreePipe>();
                }
            }
            engine::GameObject* object = engine::Templates::Instantiate(_enhanceBoonTemplate, column);
            EnhanceBoonUI* boon = object ? object->GetComponent<EnhanceBoonUI>() : nullptr;
            if (!boon) {
                engine::Debug::LogError("[SkillTreeScreen] SetUpBranch: template " + _enhanceBoonTemplate +
                                        " has no EnhanceBoonUI");
                // An object made from the wrong template is removed, and being marked for
                // destruction it is not counted by FitColumn.
                if (object) engine::Object::Destroy(object);
                continue;
            }
            object->SetName("Boon_" + std::to_string(node.Id));
            engine::Ref<SkillTreeScreen> self(this);
            engine::SubscriptionId id = boon->OnSkillBought.Subscribe([self](const std::string& uid) {
                if (self) self->OnSkillBought(uid);
            });
            // The id is kept beside the node because UnsubscribeBoons needs both to detach the
            // handler later.
            _boons.push_back({engine::Ref<EnhanceBoonUI>(boon), id});
            // Availability covers only the tree's own rules. The skill points go along separately,
            // so the two conditions reach the node as distinct inputs.
            boon->Init(node, _skillTreeResponse->SkillPoints, pipe, available);
        }
    }
    FitColumn(*column);
}

// Undoes UnsubscribeBoons on the nodes already shown, without rebuilding them.
void SkillTreeScreen::ResubscribeBoons() {
    engine::Ref<SkillTreeScreen> self(this);
    for (BoonSubscription& entry : _boons) {
        // A node that still has an id is already listening. Subscribing it again would run
        // OnSkillBought twice for one tap.
        if (!entry.boon || entry.id) continue;
        entry.id = entry.boon->OnSkillBought.Subscribe([self](const std::string& uid) {
            if (self) self->OnSkillBought(uid);
        });
        entry.boon->Restore();
    }
}

// Entries stay in the list with an empty id, which is the state ResubscribeBoons looks for.
// Calling this twice is harmless, since an empty id is skipped.
void SkillTreeScreen::UnsubscribeBoons() {
    for (BoonSubscription& entry : _boons) {
        if (entry.boon && entry.id) entry.boon->OnSkillBought.Unsubscribe(*entry.id);
        entry.id.reset();
    }
}

// Takes the uid by value because the coroutine suspends, and the string passed by the event need
// not live that long.
engine::Task<void> SkillTreeScreen::OnSkillBought(std::string boonUid) {
    // One purchase at a time: the tree stops listening until it is loaded again.
    UnsubscribeBoons();
    // Shared with the success callback, so the flag stays valid for whichever of the coroutine and
    // the callback lasts longer. It stays false on an error, and that is how the two outcomes are
    // told apart below.
    auto bought = std::make_shared<bool>(false);
    auto onError = [](const std::string& message) { ScreenManager::ShowError(message); };
    engine::Task<void> buy = APIManager::BuySkill(
        _alien.AlienUID, boonUid, [bought] { *bought = true; }, onError);
    co_await buy.BoundTo(Lifetime());
    if (!*bought) {
        // Nothing was bought: the tree shown is still right, so it listens and offers again.
        ResubscribeBoons();
        co_return;
    }
    // No success callback is needed, as the result is not inspected: a failed fetch shows its
    // error and the tree is reloaded all the same.
    engine::Task<void> fetch = APIManager::FetchAliens(nullptr, onError);
    co_await fetch.BoundTo(Lifetime());
    engine::Task<void> reload = Init(_alien);
    co_await reload.BoundTo(Lifetime());
}

void SkillTreeScreen::CloseScreen() {
    BaseScreen::CloseScreen();
    OnClosed.Invoke();
}

void SkillTreeScreen::GoToTransmute() {
    // Copied before the destroy request, so nothing after it reads a member of this screen.
    OwnedAlien alien = _alien;
    engine::Object::Destroy(&gameObject());
    ScreenEvents::OnGameScreenOpenedInvoke(vxc::GameScreenType::Transmute);
    ScreenManager* screens = ScreenManager::Instance();
    // The event has to be raised before this lookup, which expects the transmute screen to be the
    // active one by now. If another screen or none is active, the cast gives null and the alien is
    // not handed over.
    if (auto* transmute = dynamic_cast<TransmuteScreen*>(screens ? screens->ActiveGameScreen() : nullptr)) {
        transmute->Init(alien);
    }
}

void SkillTreeScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<SkillTreeScreen>();
        screen.GameScreenType = vxc::GameScreenType::SkillTree;
        Widgets widgets;
        widgets.spAmount = &ScreenTemplates::AddText(root, "SkillPointsText");
        widgets.alienName = &ScreenTemplates::AddText(root, "AlienName");
        widgets.alienIcon = &ScreenTemplates::AddImage(root, "AlienIcon");
        // Button handlers capture this Ref, not the local reference, and do nothing once the
        // screen is gone.
        engine::Ref<SkillTreeScreen> target(screen);
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        ScreenTemplates::AddButton(root, "TransmuteButton", "TRANSMUTE", [target] {
            if (target) target->GoToTransmute();
        });
        auto& content = engine::GameObject::Create("Content", &root, true);
        // The 300 here is the base height that BuildTree remembers and adds the taller column to.
        content.rectTransform()->SetSizeDelta({600.0f, 300.0f});
        // Relies on the TreePipe template being available when this builder runs. Otherwise the
        // pipe is null and the branch's first node is initialised without one.
        auto makePipe = [&content](const char* name) {
            engine::GameObject* object = engine::Templates::Instantiate(TreePipe::TEMPLATE_NAME, &content);
            if (object) object->SetName(name);
            return object ? object->GetComponent<TreePipe>() : nullptr;
        };
        widgets.topLeftFill = makePipe("TopLeftPipe");
        widgets.topRightFill = makePipe("TopRightPipe");
        widgets.leftSpawnTransform = &engine::GameObject::Create("LeftBranch", &content, true);
        widgets.rightSpawnTransform = &engine::GameObject::Create("RightBranch", &content, true);
        widgets.contentRect = &content;
        widgets.blackScreen = &ScreenTemplates::AddImage(root, "BlackScreen").gameObject();
        screen.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
