/*
 * Turns the player's egg data into tile states and routes each tile's events to popups or a claim.
 * SetUpSlots is the centre: it drops the old subscriptions, picks a state per tile and subscribes
 * just the events that state needs. The subscription ids sit beside their tile in _incubatorSlots,
 * so they must be released before entries are replaced or filled again. SetIncubatorSlots has to
 * come before Init, since without tiles SetUpSlots returns at once. Claims run asynchronously and
 * may outlast a rebuild of the tiles, so they are tracked by egg UID.
 */
#include "collection/incubator/IncubatorSection.h"

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "collection/incubator/EggHatchedPopup.h"
#include "collection/incubator/HatchBoostPopup.h"
#include "collection/incubator/PurchaseSlotPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

using S = IncubatorSlotType;

// Null while there is no storage or player data; ChangeText then shows 0 and SetUpSlots leaves the
// tiles as they are.
std::shared_ptr<EggData> CurrentEggData() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->PlayerData ? storage->PlayerData->GetEggData() : nullptr;
}

}  // namespace

void IncubatorSection::SetIncubatorSlots(std::vector<IncubatorSlot*> slots) {
    // Must precede the clear: the ids needed to unsubscribe from the old tiles are stored in these
    // entries.
    RemoveHandlers();
    _incubatorSlots.clear();
    for (IncubatorSlot* slot : slots)
        _incubatorSlots.push_back({engine::Ref<IncubatorSlot>(slot), {}, {}, {}, {}});
}

std::vector<IncubatorSlot*> IncubatorSection::Slots() const {
    std::vector<IncubatorSlot*> slots;
    for (const SlotHandlers& entry : _incubatorSlots) {
        // Tiles that no longer exist are skipped, so a position in the result can differ from the
        // slot index.
        if (entry.slot) slots.push_back(entry.slot.Get());
    }
    return slots;
}

void IncubatorSection::OnEnable() {
    _eggDataChanged =
        engine::Subscription(DataEvents::OnEggDataChanged, [this](const std::shared_ptr<EggData>& data) {
            if (!data || !data->EggsAvailable || !data->EggsProgress) return;
            RemoveHandlers();
            ChangeText();
            SetUpSlots();
        });
}

void IncubatorSection::OnDisable() {
    // Enabling again restores only this data subscription; tile handlers return with the next
    // SetUpSlots, through Init or a complete data change.
    _eggDataChanged.Reset();
    RemoveHandlers();
}

void IncubatorSection::Init() {
    ChangeText();
    SetUpSlots();
}

void IncubatorSection::ChangeText() {
    if (!_eggsAvailableText) return;
    std::shared_ptr<EggData> data = CurrentEggData();
    // A missing list counts as 0. Only a count of 1 takes the singular suffix; 0 and 2 both take
    // the plural.
    std::size_t count = data && data->EggsAvailable ? data->EggsAvailable->size() : 0;
    _eggsAvailableText->SetText("<color=#" + CollectionUi::Rgb(_eggsColor) + "> " + std::to_string(count) +
                                (count == 1 ? AVAILABLE_EGGS_SUFFIX_SINGULAR : AVAILABLE_EGGS_SUFFIX_PLURAL) +
                                " </color>");
}

void IncubatorSection::SetUpSlots() {
    std::shared_ptr<EggData> data = CurrentEggData();
    if (!data || _incubatorSlots.empty()) return;
    RemoveHandlers();
    const std::vector<Egg> noEggs;
    const std::vector<Egg>& progress = data->EggsProgress ? *data->EggsProgress : noEggs;
    // The sum is clamped before the cast because a negative value would become a huge unsigned one
    // and no tile would be locked. Example with four tiles, one egg in progress and 1 + 1 slots:
    // tile 0 shows the egg, tile 1 is empty, tiles 2 and 3 are locked.
    const std::size_t bought =
        static_cast<std::size_t>(std::max(0, data->TotalIncubatorSlots + data->TotalExtraIncubatorSlots));
    engine::Ref<IncubatorSection> self(this);
    for (std::size_t i = 0; i < _incubatorSlots.size(); ++i) {
        SlotHandlers& entry = _incubatorSlots[i];
        if (!entry.slot) continue;
        IncubatorSlot& slot = *entry.slot;
        std::optional<Egg> egg;
        S state = S::Unlocked;
        // Eggs are checked before the bought count, so an egg in progress is shown even on a tile
        // past that count.
        if (i < progress.size()) {
            egg = progress[i];
            long long seconds = 0;
            bool hatching = CollectionUi::ParseWholeNumber(egg->HatchedAtSeconds, seconds) && seconds >= 1;
            if (hatching) {
                state = S::Hatching;
                entry.boost = slot.OnHatchBoost.Subscribe([self](const Egg& tapped) {
                    if (self) self->OnHatchBoost(tapped);
                });
                entry.hatched =
                    slot.OnEggHatched.Subscribe([self](IncubatorSlot& done, const Egg& hatchedEgg) {
                        if (self) self->OnEggHatched(done, hatchedEgg);
                    });
            } else {
                state = S::HatchingDone;
                AddClaimHandler(entry);
            }
        } else if (i >= bought) {
            state = S::Locked;
            entry.purchase = slot.OnSlotPurchase.Subscribe([self] {
                if (self) self->OnSlotPurchase();
            });
        }
        // Runs after the subscriptions, so an event raised during set-up already has its handler.
        // Locked and empty tiles get no egg.
        slot.Init(state, egg);
    }
}

void IncubatorSection::AddClaimHandler(SlotHandlers& entry) {
    // A second subscription would overwrite the stored id, and the first could no longer be
    // removed.
    if (!entry.slot || entry.claim) return;
    engine::Ref<IncubatorSection> self(this);
    entry.claim = entry.slot->OnEggClaim.Subscribe([self](const Egg& tapped) {
        if (self) self->OnEggClaim(tapped);
    });
}

void IncubatorSection::RemoveBoostHandler(SlotHandlers& entry) {
    if (entry.slot && entry.boost) entry.slot->OnHatchBoost.Unsubscribe(*entry.boost);
    entry.boost.reset();
}

void IncubatorSection::RemoveHandlers() {
    for (SlotHandlers& entry : _incubatorSlots) {
        RemoveBoostHandler(entry);
        if (entry.slot) {
            if (entry.hatched) entry.slot->OnEggHatched.Unsubscribe(*entry.hatched);
            if (entry.claim) entry.slot->OnEggClaim.Unsubscribe(*entry.claim);
            if (entry.purchase) entry.slot->OnSlotPurchase.Unsubscribe(*entry.purchase);
        }
        entry.hatched.reset();
        entry.claim.reset();
        entry.purchase.reset();
    }
}

engine::GameObject* IncubatorSection::PopupParent() const {
    return _spawnTransform ? _spawnTransform->parent() : nullptr;
}

void IncubatorSection::OnHatchBoost(const Egg& egg) {
    engine::GameObject* object = engine::Templates::Instantiate(_hatchBoostPopup, PopupParent());
    HatchBoostPopup* popup = object ? object->GetComponent<HatchBoostPopup>() : nullptr;
    if (!popup) return;
    engine::Ref<IncubatorSection> self(this);
    engine::Ref<engine::GameObject> popupObject(object);
    popup->OnTimerEnd.Subscribe([self, popupObject](const Egg& ended) {
        // Copied before the popup is destroyed, because the reference may point to an egg the
        // popup owns.
        Egg claimed = ended;
        if (popupObject) engine::Object::Destroy(popupObject.Get());
        if (self) self->OnEggClaim(claimed);
    });
    // Starts the popup only after OnTimerEnd has its handler, so an early end is not missed.
    popup->Init(egg);
}

void IncubatorSection::SetEggSlotBusy(const std::string& eggUid, bool busy) {
    for (SlotHandlers& entry : _incubatorSlots) {
        // Matches by UID, not index, since the tiles may have been set up anew while the claim was
        // running.
        if (entry.slot && entry.slot->SlotEgg() && entry.slot->SlotEgg()->UID == eggUid)
            entry.slot->SetBusy(busy);
    }
}

engine::Task<void> IncubatorSection::OnEggClaim(Egg egg) {
    // The insert fails while a claim for this UID is running, so a repeated tap or a timer end
    // during it sends nothing. The egg is taken by value because the coroutine outlives the
    // caller's reference.
    if (!_claimsRunning.insert(egg.UID).second) co_return;
    // The tile stays off until the claim's outcome; after a verdict the result popup's refresh
    // sets the tiles up again.
    SetEggSlotBusy(egg.UID, true);
    engine::Ref<IncubatorSection> self(this);
    // Shared between the callback and the coroutine, so the flag stays valid whichever of them
    // ends first.
    auto answered = std::make_shared<bool>(false);
    auto onSuccess = [self, answered](const std::shared_ptr<Egg>& claimed) {
        if (!self || !claimed) return;
        *answered = true;
        engine::GameObject* object =
            engine::Templates::Instantiate(self->_eggHatchedPopup, self->PopupParent());
        if (auto* popup = object ? object->GetComponent<EggHatchedPopup>() : nullptr) popup->Init(*claimed);
    };
    auto onError = [](const std::string& message) { ScreenManager::ShowError(message); };
    engine::Task<void> claim = engine::DropResult(APIManager::ClaimHatchedEgg(egg.UID, onSuccess, onError));
    // The wait is bound to this component's lifetime because the lines after it use its members.
    co_await claim.BoundTo(Lifetime());
    _claimsRunning.erase(egg.UID);
    // Reached with the flag unset after an error or a success without an egg. The UID is erased
    // first, so a new tap can claim again.
    if (!*answered) SetEggSlotBusy(egg.UID, false);
}

void IncubatorSection::OnSlotPurchase() { engine::Templates::Instantiate(_purchaseSlotPopup, PopupParent()); }

void IncubatorSection::OnEggHatched(IncubatorSlot& slot, const Egg&) {
    for (SlotHandlers& entry : _incubatorSlots) {
        if (entry.slot.Get() != &slot) continue;
        // Swaps boost for claim on this one tile without a rebuild; the hatched subscription stays
        // until RemoveHandlers.
        RemoveBoostHandler(entry);
        AddClaimHandler(entry);
    }
}

}  // namespace vxc
