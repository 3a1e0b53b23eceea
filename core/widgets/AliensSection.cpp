/*
 * Init updates the count text and replaces the slots, and Rebuild feeds it the aliens of the
 * current player data when egg data arrives or a screen closes. Each occupied slot is stored with
 * its click subscription, which is released before the slot is destroyed and when the section is
 * disabled. A tap goes back to the current player data to choose a popup, and the healing popup
 * leads on to the detail popup through its own timer event.
 */
#include "core/widgets/AliensSection.h"

#include <memory>

#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/ui/Color.h"

namespace vxc {

namespace {

// Yields null when the storage or the player data is not there; callers then work with a limit of
// 0 and no aliens, or ignore the tap.
std::shared_ptr<AlienData> CurrentAlienData() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->PlayerData) return nullptr;
    return storage->PlayerData->GetAlienData();
}

}  // namespace

// All three parameters are strings, so swapped arguments still compile: healing comes first, then
// detail, then the slot.
void AliensSection::SetTemplates(std::string alienHealingPopup, std::string alienDetailPopup,
                                 std::string alienSlotPrefab) {
    _alienHealingPopup = std::move(alienHealingPopup);
    _alienDetailPopup = std::move(alienDetailPopup);
    _alienSlotPrefab = std::move(alienSlotPrefab);
}

void AliensSection::SetContentTransform(engine::GameObject* content) {
    _contentTrasnform = content;
    // The remembered height belongs to the previous content object; SizeContent measures the new
    // one on its next run.
    _designedContentHeight.reset();
}

void AliensSection::OnEnable() {
    // The callback captures this section, so the subscription is kept as a member and released in
    // OnDisable.
    _eggDataChanged = engine::Subscription(
        DataEvents::OnEggDataChanged,
        [this](const std::shared_ptr<EggData>& eggData) { HandleEggDataChanged(eggData); });
    _screenClosed = engine::Subscription(ScreenEvents::OnGameScreenClosed, [this](GameScreenType screenType) {
        HandleScreenClosed(screenType);
    });
}

void AliensSection::OnDisable() {
    _eggDataChanged.Reset();
    _screenClosed.Reset();
    // The slots themselves stay in place, but their taps reach this section again only after
    // another rebuild.
    UnsubscribeSlots();
}

void AliensSection::Init(const std::vector<OwnedAlien>& aliens) {
    UnsubscribeSlots();
    ChangeAlienCount(aliens);
    SetUpSlots(aliens);
}

int AliensSection::MaxAliens() const {
    std::shared_ptr<AlienData> data = CurrentAlienData();
    return data ? data->MaxAliens : 0;
}

void AliensSection::ChangeAlienCount(const std::vector<OwnedAlien>& aliens) {
    ChangeAlienCount(static_cast<int>(aliens.size()));
}

void AliensSection::ChangeAlienCount(int customValue) {
    if (!_alienCountText) return;
    // With 12 aliens and a limit of 30 this reads "12/30"; without alien data the limit part is 0.
    _alienCountText->SetText(std::to_string(customValue) + "/" + std::to_string(MaxAliens()));
    _alienCountText->SetColor(engine::Color::White());
}

void AliensSection::UnsubscribeSlots() {
    for (SlotSubscription& entry : _alienSlots) {
        if (entry.slot && entry.id) entry.slot->OnAlienSlotClicked.Unsubscribe(*entry.id);
        // Clearing the id makes a second call harmless, which Init relies on: it unsubscribes and
        // SetUpSlots then does so again.
        entry.id.reset();
    }
}

void AliensSection::SetUpSlots(const std::vector<OwnedAlien>& aliens) {
    UnsubscribeSlots();
    for (SlotSubscription& entry : _alienSlots) {
        if (entry.slot) engine::Object::Destroy(&entry.slot->gameObject());
    }
    _alienSlots.clear();

    // Returns null when no usable slot can be made. An object lacking the AlienSlot component is
    // logged and destroyed, so it does not stay in the grid.
    auto makeSlot = [this]() -> AlienSlot* {
        engine::GameObject* object =
            engine::Templates::Instantiate(_alienSlotPrefab, _slotSpawnTrasnform.Get());
        AlienSlot* slot = object ? object->GetComponent<AlienSlot>() : nullptr;
        if (object && !slot) {
            engine::Debug::LogError("AliensSection: template " + _alienSlotPrefab + " has no AlienSlot");
            engine::Object::Destroy(object);
        }
        return slot;
    };

    for (const OwnedAlien& alien : aliens) {
        AlienSlot* slot = makeSlot();
        // Each slot comes from the same template, so the rebuild stops at the first failure; slots
        // already made stay, and the content is not resized.
        if (!slot) return;
        slot->Init(_occupiedSprite, std::optional<OwnedAlien>(alien));
        engine::SubscriptionId id =
            slot->OnAlienSlotClicked.Subscribe([this](AlienSlot& tapped) { HandleSlotClicked(tapped); });
        _alienSlots.push_back({engine::Ref<AlienSlot>(slot), id});
    }
    int maxAliens = MaxAliens();
    // With 3 aliens and a limit of 5, two empty places are added. With 7 aliens and a limit of 5
    // the loop does not run, and all 7 stay visible.
    while (static_cast<int>(_alienSlots.size()) < maxAliens) {
        AlienSlot* slot = makeSlot();
        if (!slot) return;
        slot->Init(_occupiedSprite, std::nullopt);
        // An empty place raises no click event, so it has no subscription id to release.
        _alienSlots.push_back({engine::Ref<AlienSlot>(slot), std::nullopt});
    }
    SizeContent(maxAliens);
}

void AliensSection::SizeContent(int maxAliens) {
    engine::RectTransform* content = _contentTrasnform ? _contentTrasnform->rectTransform() : nullptr;
    if (!content) return;
    // Doubling the designed height, not the current one: the grid is rebuilt many times.
    if (!_designedContentHeight) _designedContentHeight = content->sizeDelta().y;
    // A designed height of 800 gives 1600 at a limit of 60, and 1600 again on the next rebuild;
    // limits of 59 or 61 give 800.
    float height = *_designedContentHeight * (maxAliens == DOUBLE_HEIGHT_MAX_ALIENS ? 2.0f : 1.0f);
    content->SetSizeDelta({content->sizeDelta().x, height});
}

std::vector<AlienSlot*> AliensSection::Slots() const {
    std::vector<AlienSlot*> slots;
    for (const SlotSubscription& entry : _alienSlots) {
        // Slots destroyed elsewhere are left out, so an index here can differ from the index in
        // the stored list.
        if (entry.slot) slots.push_back(entry.slot.Get());
    }
    return slots;
}

void AliensSection::Rebuild() {
    std::shared_ptr<AlienData> data = CurrentAlienData();
    // Missing data still goes through Init, which clears the old slots instead of leaving them on
    // screen.
    Init(data ? data->Aliens : std::vector<OwnedAlien>{});
}

void AliensSection::HandleEggDataChanged(const std::shared_ptr<EggData>& eggData) {
    if (eggData && eggData->EggsAvailable && eggData->EggsProgress) Rebuild();
}

void AliensSection::HandleScreenClosed(GameScreenType screenType) {
    if (screenType == GameScreenType::SkillTree) Rebuild();
}

void AliensSection::HandleSlotClicked(AlienSlot& slot) {
    if (!slot.Alien()) return;
    std::shared_ptr<AlienData> data = CurrentAlienData();
    if (!data) return;
    const OwnedAlien* match = nullptr;
    // The slot holds a copy made at the last rebuild, so the current list decides whether the
    // alien still exists and whether it is healthy.
    for (const OwnedAlien& alien : data->Aliens) {
        if (alien.AlienUID == slot.Alien()->AlienUID) {
            match = &alien;
            break;
        }
    }
    if (!match) return;
    // Copied so the popup's alien does not depend on the slot, which a rebuild would destroy.
    OwnedAlien shown = *slot.Alien();
    if (match->IsHealthy == "true") {
        OpenDetailPopup(shown);
    } else {
        OpenHealingPopup(shown);
    }
}

engine::GameObject* AliensSection::PopupParent() const {
    return _spawnTrasnform ? _spawnTrasnform->parent() : nullptr;
}

void AliensSection::OpenDetailPopup(const OwnedAlien& alien) {
    engine::GameObject* object = engine::Templates::Instantiate(_alienDetailPopup, PopupParent());
    IAlienPopup* popup = object ? object->GetComponent<IAlienPopup>() : nullptr;
    if (popup) popup->Init(alien);
}

void AliensSection::OpenHealingPopup(const OwnedAlien& alien) {
    engine::GameObject* object = engine::Templates::Instantiate(_alienHealingPopup, PopupParent());
    IAlienHealingPopup* popup = object ? object->GetComponent<IAlienHealingPopup>() : nullptr;
    if (!popup) return;
    popup->Init(alien);
    // The callback must know its own subscription id, which exists only once Subscribe returns;
    // the shared cell is captured first and filled in afterwards.
    auto subscription = std::make_shared<engine::SubscriptionId>(0);
    // The section or the popup may be gone before the heal timer ends, so both are held as Refs
    // and tested when the callback runs.
    engine::Ref<AliensSection> self(this);
    engine::Ref<engine::GameObject> healing(object);
    *subscription = popup->OnTimerEnd.Subscribe([self, healing, subscription](const OwnedAlien& healed) {
        IAlienHealingPopup* live = healing ? healing->GetComponent<IAlienHealingPopup>() : nullptr;
        if (live) live->OnTimerEnd.Unsubscribe(*subscription);
        OwnedAlien shown = healed;
        if (self) self->OpenDetailPopup(shown);
        // This does not depend on the section, so a finished healing popup is removed even when no
        // detail popup can be opened.
        if (healing) engine::Object::Destroy(healing.Get());
    });
}

}  // namespace vxc
