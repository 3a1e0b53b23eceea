/*
 * Lets the player choose an alien for a match under a countdown and follows the match document
 * until the screen is left. Start builds the tiles, starts the countdown and feeds the current
 * match through the same handler that later changes use. A pick runs as SelectAlien, Pick, then
 * WaitForPick, while a surrender only sends a request and its effect comes back through
 * OnMatchDataChanged and OnMatchResultDataChanged. Two flags tie these paths together: _picking
 * blocks a second pick and keeps the button off, and _leaving makes later match changes count for
 * nothing.
 */
#include "menu/EquippingScreen.h"

#include <algorithm>

#include "client/api/APIManager.h"
#include "client/services/BaseService.h"
#include "client/services/MatchmakingService.h"
#include "core/assets/IconStorage.h"
#include "core/flow/LoadSceneManager.h"
#include "core/screens/IMatchResultPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "menu/MatchFlow.h"

namespace vxc {
namespace {

// An empty name, an absent IconStorage and an unknown icon all give an empty sprite name, so
// callers need no check of their own.
std::string IconOf(const std::string& name) {
    if (name.empty()) return "";
    IconStorage* icons = IconStorage::Instance();
    const std::optional<Sprite> icon = icons ? icons->GetIcon(name, SpriteSize::Default) : std::nullopt;
    return icon ? icon->Name : "";
}

}  // namespace

// The enemy widgets stay null for EquippingOne, so code that writes to a widget has to test its
// Ref first.
void EquippingScreen::SetWidgets(const Widgets& widgets) {
    _slotSpawnTrasnform = widgets.slotSpawnTransform;
    _contentTrasnform = widgets.contentTransform;
    _timeToSelect = widgets.timeToSelect;
    _alienStats = widgets.alienStats;
    _alienIcon = widgets.alienIcon;
    _enemyAlienName = widgets.enemyAlienName;
    _enemyAlienStats = widgets.enemyAlienStats;
    _enemyAlienIcon = widgets.enemyAlienIcon;
    _surrenderButton = widgets.surrenderButton;
    _pickAlienButton = widgets.pickAlienButton;
    _pickAlienButtonGraphic = widgets.pickAlienButtonGraphic;
    _pickAlienButtonText = widgets.pickAlienButtonText;
}

std::vector<BattleArenaAlienSlot*> EquippingScreen::Slots() const {
    std::vector<BattleArenaAlienSlot*> slots;
    // Slots whose object is gone are left out, so an index in the result need not match the one in
    // _alienSlots.
    for (const auto& slot : _alienSlots)
        if (slot) slots.push_back(slot.Get());
    return slots;
}

void EquippingScreen::Start() {
    BuildSlots(MatchFlow::EligibleAliens());
    // BuildSlots selects the first tile without going through OnSlotClicked, so its stats have to
    // be shown here.
    if (BattleArenaAlienSlot* slot = _currentSlot.Get()) ShowStats(slot);
    // The handle is kept so that WaitForPick can stop the countdown alone, without ending the
    // routine it runs in.
    _startTimeToSelectCo = StartCoroutine(StartTimeToSelect());
    if (GameScreenType == vxc::GameScreenType::EquippingTwo) StartCoroutine(ShowEnemyAlien());
    // A surrender or the match's start may have come before the screen opened.
    OnMatchDataChanged(MatchFlow::LiveMatch());
}

void EquippingScreen::OnEnable() {
    _matchDataChanged =
        engine::Subscription(DataEvents::OnMatchDataChanged,
                             [this](const std::shared_ptr<MatchData>& data) { OnMatchDataChanged(data); });
    _matchResultDataChanged = engine::Subscription(
        DataEvents::OnMatchResultDataChanged,
        [this](const std::shared_ptr<MatchResultData>& data) { OnMatchResultDataChanged(data); });
    // Slots built before a disable listen again.
    if (_slotSubscriptions.empty()) {
        // On the first enable there are no slots yet and the loop does nothing; BuildSlots
        // subscribes them itself. The empty-list test keeps a slot from being subscribed twice.
        for (const auto& slot : _alienSlots) {
            if (!slot || !slot->Alien()) continue;
            _slotSubscriptions.push_back(
                slot->OnAlienSlotClicked.Subscribe([this](AlienSlot& clicked) { OnSlotClicked(clicked); }));
        }
    }
}

void EquippingScreen::OnDisable() {
    _matchDataChanged.Reset();
    _matchResultDataChanged.Reset();
    // The routines use this object's widgets and state, so none may go on while it is disabled.
    StopAllCoroutines();
    // The ids are stored in slot order, one for each slot with an alien, so this filter has to
    // match the one used when subscribing. With aliens in slots 0 to 2 and empty tiles after them,
    // ids 0 to 2 belong to those three slots.
    std::size_t next = 0;
    for (const auto& slot : _alienSlots) {
        if (!slot || !slot->Alien() || next >= _slotSubscriptions.size()) continue;
        slot->OnAlienSlotClicked.Unsubscribe(_slotSubscriptions[next++]);
    }
    _slotSubscriptions.clear();
}

void EquippingScreen::BuildSlots(const std::vector<OwnedAlien>& aliens) {
    engine::GameObject* parent = _slotSpawnTrasnform.Get();
    auto make = [&](const std::optional<OwnedAlien>& alien) {
        engine::GameObject* object =
            engine::Templates::Instantiate(BattleArenaAlienSlot::TEMPLATE_NAME, parent);
        auto* slot = object ? object->GetComponent<BattleArenaAlienSlot>() : nullptr;
        if (slot == nullptr) return;
        // The slot is not in the list yet, so the list's size is its index: the first tile is
        // "Slot0".
        object->SetName("Slot" + std::to_string(_alienSlots.size()));
        slot->SetEquipping(true);
        slot->Init(_occupiedSprite, alien);
        // Empty tiles get no click handler, so a click on one cannot change the selection.
        if (alien) {
            _slotSubscriptions.push_back(
                slot->OnAlienSlotClicked.Subscribe([this](AlienSlot& clicked) { OnSlotClicked(clicked); }));
        }
        _alienSlots.emplace_back(slot);
    };
    for (const OwnedAlien& alien : aliens) make(alien);
    // The maximum only sets how far empty tiles fill up: 3 aliens and a maximum of 10 give 7 empty
    // tiles, while 12 aliens would still get 12 tiles.
    const int maxAliens = MatchFlow::MaxAliens();
    while (static_cast<int>(_alienSlots.size()) < maxAliens) make(std::nullopt);
    if (!_alienSlots.empty()) {
        // With no eligible alien the first tile is an empty one; it is still selected, and
        // SelectAlien then answers with the error popup.
        _currentSlot = _alienSlots.front();
        _currentSlot->HighlightButton();
    }
    // Only a maximum of exactly 60 changes the height: the template's 600 by 800 content becomes
    // 600 by 1600. The size is doubled from its current value, so a second run would double it
    // again.
    if (maxAliens == 60) {
        if (engine::GameObject* content = _contentTrasnform.Get(); content && content->rectTransform()) {
            auto size = content->rectTransform()->sizeDelta();
            size.y *= 2;
            content->rectTransform()->SetSizeDelta(size);
        }
    }
}

// An empty tile leaves the stats and icon of the alien shown before. Outside arena matches the
// pick button is not touched here, so a button switched off by SelectAlien stays off while other
// tiles are clicked.
void EquippingScreen::ShowStats(BattleArenaAlienSlot* slot) {
    if (slot == nullptr) return;
    const std::optional<OwnedAlien>& alien = slot->Alien();
    if (alien) {
        // The stats get their own copy of the record, so they do not depend on the slot staying
        // alive.
        if (AlienStats* stats = _alienStats.Get()) stats->Init(std::make_shared<const OwnedAlien>(*alien));
        if (engine::Image* icon = _alienIcon.Get()) icon->SetSprite(IconOf(alien->Name));
    }
    if (!MatchFlow::BattleArenaMode()) return;
    bool available = false;
    if (alien) {
        // Missing arena data counts as an empty list, which makes the alien unavailable. Aliens
        // are compared by AlienUID, not by name.
        const auto arenas = MatchFlow::Arenas();
        const std::vector<OwnedAlien> listed =
            arenas ? arenas->GetAvailableAliens() : std::vector<OwnedAlien>{};
        available = std::any_of(listed.begin(), listed.end(),
                                [&](const OwnedAlien& other) { return other.AlienUID == alien->AlienUID; });
    }
    SetPickButton(available);
}

void EquippingScreen::SetPickButton(bool available) {
    if (engine::Text* time = _timeToSelect.Get()) time->gameObject().SetActive(available);
    if (engine::Text* label = _pickAlienButtonText.Get())
        label->SetText(available ? PICK_ALIEN_BUTTON_TEXT_AVAILABLE : PICK_ALIEN_BUTTON_TEXT_UNAVAILABLE);
    PaintPickButton(available);
    // Selecting an available tile during a pending pick must not switch the button on again, hence
    // the test of _picking.
    if (engine::Button* button = _pickAlienButton.Get()) button->SetInteractable(available && !_picking);
}

// True paints black text on white, the normal look; false paints white text on red, used both for
// an unavailable alien and for the blink.
void EquippingScreen::PaintPickButton(bool white) {
    if (engine::Text* label = _pickAlienButtonText.Get())
        label->SetColor(white ? engine::Color::Black() : engine::Color::White());
    if (engine::Image* graphic = _pickAlienButtonGraphic.Get())
        graphic->SetColor(white ? engine::Color::White() : engine::Color::Red());
}

engine::Routine EquippingScreen::StartTimeToSelect() {
    engine::Task<std::shared_ptr<TimeData>> times = MatchFlow::TimeVariables();
    const std::shared_ptr<TimeData> time = co_await times;
    // Without the server's time-out no surrender is made for the player.
    if (!time) co_return;
    // The loop has no end condition and leaves only through the surrender. A timeout of 30 shows
    // 30 down to 1, one second each, and surrenders after 30 seconds; 0 or less surrenders at
    // once.
    for (int i = time->SelectAlienTimeout;; --i) {
        if (i <= 0) {
            Surrender();
            co_return;
        }
        // Even seconds paint red and odd ones white, so 10 is red, 9 white, and the last second,
        // 1, is white.
        if (i <= BLINK_SECONDS) PaintPickButton(i % 2 != 0);
        if (engine::Text* time = _timeToSelect.Get())
            time->SetText("<color=purple>" + std::to_string(i) + "s</color>");
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

void EquippingScreen::OnSlotClicked(AlienSlot& clicked) {
    // The event passes the base type AlienSlot, while highlighting and stats need the arena slot.
    auto* slot = dynamic_cast<BattleArenaAlienSlot*>(&clicked);
    if (slot == nullptr) return;
    // A second click on the selected tile skips the unhighlight and just refreshes its stats.
    if (BattleArenaAlienSlot* previous = _currentSlot.Get(); previous && previous != slot)
        previous->UnhighlightButton();
    _currentSlot = slot;
    slot->HighlightButton();
    ShowStats(slot);
}

void EquippingScreen::SelectAlien() {
    BattleArenaAlienSlot* slot = _currentSlot.Get();
    if (slot == nullptr || !slot->Alien() || slot->Alien()->AlienUID.empty()) {
        // The request needs an alien: nothing is sent.
        ScreenManager::ShowError(NO_ALIEN_SELECTED);
        return;
    }
    // SelectAlien is public and can be called without the button, so the flag, not the button's
    // state, is what prevents a second request.
    if (_picking) return;
    _picking = true;
    if (engine::Button* button = _pickAlienButton.Get()) button->SetInteractable(false);
    StartCoroutine(Pick(slot->Alien()->AlienUID));
}

// The uid is taken by value because the routine outlives the call that starts it, and the selected
// slot may change or go meanwhile.
engine::Routine EquippingScreen::Pick(std::string alienUid) {
    // Both results live in shared pointers because the callbacks may run after the routine has
    // been stopped and its locals are gone.
    auto refused = std::make_shared<bool>(false);
    auto failure = std::make_shared<std::optional<std::string>>();
    std::function<void(const std::string&)> onReply = [refused](const std::string&) {
        // An error reply reaches this callback too; its failure kind marks it.
        if (BaseService::CurrentFailureKind() != FailureKind::None) *refused = true;
    };
    APIManager::OnError onError = [failure](const std::string& error) { *failure = error; };
    engine::Task<std::optional<std::string>> pick =
        APIManager::PickAlien(std::move(alienUid), MatchFlow::MatchUid(), onReply, onError);
    // There are two ways to fail: no reply at all, or a reply that the callback marked as refused.
    // Only a reply without that mark goes on to WaitForPick.
    const std::optional<std::string> reply = co_await pick;
    if (!reply || *refused) {
        // This has to be cleared before ShowStats, because SetPickButton reads it and would
        // otherwise leave the button off.
        _picking = false;
        // Usable again, as the tile selected now allows.
        if (MatchFlow::BattleArenaMode()) {
            ShowStats(_currentSlot.Get());
        } else if (engine::Button* button = _pickAlienButton.Get()) {
            button->SetInteractable(true);
        }
        // The request's own error text is preferred; the general message stands in when onError
        // did not run.
        ScreenManager::ShowError(failure->value_or(MatchmakingService::ERROR_PICK_ALIEN));
        co_return;
    }
    // _picking stays true during this wait, so the button remains off until the screen is gone.
    co_await WaitForPick();
}

engine::Routine EquippingScreen::WaitForPick() {
    // An accepted reply is not enough to move on: the condition is read from the match document,
    // which may show the pick later than the reply.
    engine::WaitUntil picked([] { return MatchFlow::LocalSidePicked(); });
    co_await picked;
    // The countdown ends only here, so a refused pick leaves it running with its time unchanged.
    // It must stop before the screen goes, or it could still surrender a match whose pick is done.
    StopCoroutine(_startTimeToSelectCo);
    _leaving = true;
    ScreenEvents::OnGameScreenOpenedInvoke(vxc::GameScreenType::WaitingForOpponent);
    engine::Object::Destroy(&gameObject());
}

void EquippingScreen::Surrender() {
    // The button goes off to prevent a repeated request and comes back only on an error. Success
    // needs no callback, since the match document reports the surrender.
    if (engine::Button* button = _surrenderButton.Get()) button->SetInteractable(false);
    engine::Ref<EquippingScreen> self(*this);
    APIManager::OnError onError = [self](const std::string& error) {
        EquippingScreen* screen = self.Get();
        if (screen == nullptr) return;
        if (engine::Button* button = screen->_surrenderButton.Get()) button->SetInteractable(true);
        ScreenManager::ShowError(error);
    };
    engine::DropResult(APIManager::Surrender(MatchFlow::MatchUid(), nullptr, onError));
}

void EquippingScreen::OnMatchDataChanged(const std::shared_ptr<MatchData>& data) {
    // Start passes the live match, which may be null. After _leaving is set, another change must
    // not open a second way out.
    if (!data || _leaving) return;
    if (data->HasEnemySurrendered()) {
        // Unsubscribing first keeps later snapshots of the same surrender from starting another
        // fetch. All routines are stopped before FetchResult starts, since stopping them
        // afterwards would end the fetch as well.
        _matchDataChanged.Reset();
        StopAllCoroutines();
        StartCoroutine(FetchResult());
        return;
    }
    // The match went on past the picks without this screen (coalesced snapshots).
    if (MatchFlow::IsCombatState(data->State)) {
        _matchDataChanged.Reset();
        StopAllCoroutines();
        _leaving = true;
        if (LoadSceneManager* scenes = LoadSceneManager::Instance()) scenes->GoMenuToCombat();
    }
}

engine::Routine EquippingScreen::FetchResult() {
    auto failure = std::make_shared<std::optional<std::string>>();
    APIManager::OnError onError = [failure](const std::string& error) { *failure = error; };
    engine::Task<std::shared_ptr<MatchResultData>> fetch =
        APIManager::GetMatchResult(MatchFlow::MatchUid(), nullptr, onError);
    const std::shared_ptr<MatchResultData> result = co_await fetch;
    // A successful fetch needs nothing more here; the popup is opened by OnMatchResultDataChanged
    // when the result data changes.
    if (result) co_return;
    _leaving = true;
    engine::Object::Destroy(&gameObject());
    ScreenEvents::OnGameScreenOpenedInvoke(vxc::GameScreenType::MainMenu);
    ScreenManager::ShowError(failure->value_or(""));
}

void EquippingScreen::OnMatchResultDataChanged(const std::shared_ptr<MatchResultData>& data) {
    // Results that do not come from a surrender are ignored, and the subscription stays active for
    // a later one.
    if (!data || !data->Surrender) return;
    // Reset before the popup is made, so that another result change cannot open a second popup.
    _matchResultDataChanged.Reset();
    engine::GameObject* object =
        engine::Templates::Instantiate(IMatchResultPopup::TEMPLATE_NAME, &gameObject());
    auto* popup = object ? object->GetComponent<IMatchResultPopup>() : nullptr;
    if (popup == nullptr) {
        // No result popup to close it: the player is not left on a finished match's pick.
        if (object) engine::Object::Destroy(object);
        CloseScreen();
        return;
    }
    // The popup is a child of this screen, so closing the screen can take the popup with it. Each
    // handler therefore checks its own Ref, and the plain popup pointer is used only while its
    // object is alive.
    engine::Ref<EquippingScreen> self(*this);
    if (auto* close = engine::UI::TryFind<engine::Button>(*object, IMatchResultPopup::CLOSE_BUTTON)) {
        close->onClick.Subscribe([self] {
            if (EquippingScreen* screen = self.Get()) screen->CloseScreen();
        });
        close->onClick.Subscribe([popup, alive = engine::Ref<engine::GameObject>(object)] {
            if (alive) popup->Close();
        });
    }
    popup->Init();
}

engine::Routine EquippingScreen::ShowEnemyAlien() {
    engine::Task<std::shared_ptr<OwnedAlien>> fetch = MatchFlow::SideAlien(true);
    // The awaited alien is not used; the wait only makes sure that the lookup is finished. Name
    // and data are then read from the live match, which may have changed in the meantime.
    co_await fetch;
    const auto live = MatchFlow::LiveMatch();
    if (!live) co_return;
    if (engine::Text* name = _enemyAlienName.Get())
        name->SetText(ScreenTemplates::ToUpper(live->AlienChallenger));
    // The name can be known before the alien's data; in that case it is shown alone, and the stats
    // and icon stay as they are.
    if (!live->AlienChallengerData) co_return;
    if (AlienStats* stats = _enemyAlienStats.Get())
        stats->Init(std::make_shared<const OwnedAlien>(*live->AlienChallengerData));
    if (engine::Image* icon = _enemyAlienIcon.Get()) icon->SetSprite(IconOf(live->AlienChallengerData->Name));
}

namespace {

AlienStats& AddStats(engine::GameObject& parent, const std::string& name) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    auto& stats = object.AddComponent<AlienStats>();
    // C++ does not fix the order in which these arguments are evaluated, so the order of the child
    // objects may vary. Rely on their names, not on their positions.
    stats.SetTexts(&ScreenTemplates::AddText(object, "SkillLevel"),
                   &ScreenTemplates::AddText(object, "AttackOneDamage"),
                   &ScreenTemplates::AddText(object, "AttackTwoDamage"),
                   &ScreenTemplates::AddText(object, "AttackSpecialDamage"),
                   &ScreenTemplates::AddText(object, "Defense"), &ScreenTemplates::AddText(object, "Health"));
    return stats;
}

// The builder keeps the templateName pointer and uses it at each build, so the string must live as
// long as the registration; the class's static constants do.
void RegisterEquipping(const char* templateName, GameScreenType type) {
    engine::Templates::Register(
        templateName, [templateName, type](engine::GameObject& holder) -> engine::GameObject& {
            auto& root = engine::GameObject::Create(templateName, &holder, true);
            auto& screen = root.AddComponent<EquippingScreen>();
            // Start reads this type to decide whether to show the enemy's alien, so it has to
            // agree with the enemy widgets created below.
            screen.GameScreenType = type;
            EquippingScreen::Widgets widgets;
            auto& slots = engine::GameObject::Create("Slots", &root, true);
            auto& content = engine::GameObject::Create("Content", &slots, true);
            content.rectTransform()->SetSizeDelta({600.0f, 800.0f});
            widgets.contentTransform = &content;
            widgets.slotSpawnTransform = &engine::GameObject::Create("Grid", &content, true);
            widgets.timeToSelect = &ScreenTemplates::AddText(root, "TimeToSelect");
            widgets.alienStats = &AddStats(root, "AlienStats");
            widgets.alienIcon = &ScreenTemplates::AddImage(root, "AlienIcon");
            // For EquippingOne these three pointers keep their null defaults.
            if (type == GameScreenType::EquippingTwo) {
                widgets.enemyAlienName = &ScreenTemplates::AddText(root, "EnemyAlienName");
                widgets.enemyAlienStats = &AddStats(root, "EnemyAlienStats");
                widgets.enemyAlienIcon = &ScreenTemplates::AddImage(root, "EnemyAlienIcon");
            }
            engine::Ref<EquippingScreen> target(screen);
            widgets.surrenderButton =
                &ScreenTemplates::AddButton(root, "SurrenderButton", "SURRENDER", [target] {
                    if (EquippingScreen* self = target.Get()) self->Surrender();
                });
            auto& pick = ScreenTemplates::AddButton(
                root, "PickAlienButton", EquippingScreen::PICK_ALIEN_BUTTON_TEXT_AVAILABLE, [target] {
                    if (EquippingScreen* self = target.Get()) self->SelectAlien();
                });
            // This image is what PaintPickButton colours, so the button's background and its blink
            // depend on it.
            auto& graphic = pick.gameObject().AddComponent<engine::Image>();
            pick.SetTargetGraphic(engine::Ref<engine::Graphic>(&graphic));
            widgets.pickAlienButton = &pick;
            widgets.pickAlienButtonGraphic = &graphic;
            // AddButton has already created the "Label" child, so the text is looked up here
            // rather than added.
            widgets.pickAlienButtonText = &engine::UI::Find<engine::Text>(pick.gameObject(), "Label");
            screen.SetWidgets(widgets);
            return root;
        });
}

}  // namespace

// Both names build the same class; the type alone decides whether the enemy part exists.
void EquippingScreen::RegisterTemplates() {
    RegisterEquipping(TEMPLATE_NAME_ONE, GameScreenType::EquippingOne);
    RegisterEquipping(TEMPLATE_NAME_TWO, GameScreenType::EquippingTwo);
}

}  // namespace vxc
