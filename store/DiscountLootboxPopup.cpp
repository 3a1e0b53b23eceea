/*
 * Lets the player choose a number of staking points for a lootbox and shows the price they give. A
 * change of the choice ends in UpdateButtonsInteractable, which restarts Timer; after a pause
 * Timer gets the price from EstimateDiscount and keeps it in _amount. OnClick_Insert passes
 * _amount and _currentStakingPts on, either into the cached discounts or to a notice popup. These
 * paths share the limits, the choice and _estimateGeneration, which tells an outdated estimate
 * from the current one.
 */
#include "store/DiscountLootboxPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "client/api/APIManager.h"
#include "core/audio/SoundPlayer.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/common/StringUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TransactionEvents.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "store/DiscountAppliedSection.h"
#include "store/DiscountNoticePopup.h"
#include "store/HoldButton.h"
#include "store/OptionsToPurchaseLootboxPopup.h"
#include "store/StoreUi.h"
#include "store/TransactionPlatform.h"

namespace vxc {

namespace {
constexpr char LOG_PREFIX[] = "[DiscountLootboxPopup] ";

// The rect's left and right edges back on its anchors; the vertical ones stay.
void ResetHorizontalOffsets(engine::GameObject* object) {
    engine::RectTransform* rect = object ? object->rectTransform() : nullptr;
    if (!rect) return;
    rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
    rect->SetSizeDelta({0, rect->sizeDelta().y});
}

UserSettingsData CurrentSettings() {
    // The settings held in the storage come first; they are loaded only when there is no storage
    // or it holds none.
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage && storage->UserSettingsData) return *storage->UserSettingsData;
    return UserSettingsData::LoadUserSettingsData();
}
}  // namespace

void DiscountLootboxPopup::Awake() {
    Popup::Awake();
    _addressSubscription =
        engine::Subscription(TransactionEvents::OnReceivedUserAddress,
                             [this](const std::string& address) { OnReceivedUserAddress(address); });
}

void DiscountLootboxPopup::OnDestroy() {
    // The handler captures a bare `this`, so the subscription has to end before the popup does.
    _addressSubscription.Reset();
    Popup::OnDestroy();
}

void DiscountLootboxPopup::Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform,
                                bool useDiscount, float discountedPrice, double discountPoints) {
    // Off until CheckPoints or a finished estimate turns it on.
    if (_purchaseButton) _purchaseButton->SetInteractable(false);
    // Init can run again on the same popup; a second subscription would run UpdateField twice for
    // one edit.
    if (_stakingPtsAmount && !_endEditListener) {
        engine::Ref<DiscountLootboxPopup> self(this);
        _endEditListener = _stakingPtsAmount->onEndEdit.Subscribe([self](const std::string& text) {
            if (self) self->UpdateField(text);
        });
    }
    _shopItem = shopItem;
    _popupSpawnTransform = popupSpawnTransform;
    _useDiscount = useDiscount;
    if (_headerText)
        _headerText->SetText(HEADER_PREFIX + StoreUi::LootboxName(_shopItem.Title) + HEADER_SUFFIX);
    // A discounted price counts only with useDiscount and above 0. For a MobilePrice of 20, a
    // discounted price of 15 shows 15 with useDiscount and 20 without it; a discounted price of 0
    // shows 20 either way.
    const float price =
        discountedPrice > 0 && useDiscount ? discountedPrice : static_cast<float>(_shopItem.MobilePrice);
    SetPriceText(fmt::format("{}", price));
    if (_lootboxImage) _lootboxImage->SetSprite(StoreUi::Icon(ScreenTemplates::ToUpper(_shopItem.Title)));
    if (useDiscount) {
        if (_stakingPtsAmount) _stakingPtsAmount->SetTextWithoutNotify(fmt::format("{}", discountPoints));
        UpdateButtonsInteractable();
        if (discountPoints > 0) {
            if (_discountAppliedSection) {
                _discountAppliedSection->gameObject().SetActive(true);
                _discountAppliedSection->Init(discountPoints, discountedPrice);
            }
            if (_newDiscountSection) _newDiscountSection->SetActive(false);
        }
    } else {
        ShowPoints();
        UpdateButtonsInteractable();
    }
    // Started last, because CheckPoints reads _useDiscount and the text of the field, both set
    // above.
    if (IsActiveAndEnabled()) StartCoroutine(GetPointsAvailable());
}

// ------------------------------------------------------------------ points

engine::Routine DiscountLootboxPopup::GetPointsAvailable() {
    // Requested before the wait below, which ends only once _userAddress is filled.
    if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->RequestUserAddress();
    // On the phone no address comes: the limits keep their defaults.
    co_await engine::WaitUntil([this] { return !_userAddress.empty(); });
    if (TransactionPlatform* platform = StoreUi::Platform()) platform->ClearUserAddress();
    engine::Task<void> check = CheckPoints();
    co_await check;
}

// Turns the reply into limits in a fixed order: the lower limit, the choice, then the upper limit,
// to which the choice is cut. A reply of 12.7 points gives an upper limit of 12, and a choice of
// 30 becomes 12. A failed or empty reply leaves limits and choice alone.
engine::Task<void> DiscountLootboxPopup::CheckPoints() {
    engine::Ref<DiscountLootboxPopup> self(this);
    // Whether the request has shown its own error already.
    auto shown = std::make_shared<bool>(false);
    // The handler can run after the popup is gone, so it reaches the popup through a Ref and
    // shares ownership of the flag.
    APIManager::OnError onError = [self, shown](const std::string& message) {
        *shown = true;
        if (self) self->OnError(message);
    };
    std::shared_ptr<DiscountPtsAvailableResponse> reply;
    bool faulted = false;
    try {
        engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> points =
            APIManager::DiscountCheckAvailablePoints(_userAddress, nullptr, onError);
        reply = co_await points.BoundTo(Lifetime());
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + "CheckPoints: " + error.what());
        faulted = true;
    }
    if (faulted) {
        if (!*shown) OnError(ERROR_POINTS_FAILED);
        co_return;
    }
    // Points of 0 or less, or less than one whole point, leave both limits as they are.
    if (!reply || !(reply->Points >= 1)) co_return;
    // Rounded down and capped before the cast below, since casting a double beyond the range of
    // int is undefined. NaN does not get here: the test above is written as a negated >=, which
    // NaN fails as well.
    const double whole =
        std::min(std::floor(reply->Points), static_cast<double>(std::numeric_limits<int>::max()));

    // Lower limit.
    LOOTBOX_AMOUNT_THRESHOLD_LOW = 1;
    if (_purchaseButton) _purchaseButton->SetInteractable(true);
    if (_useDiscount) {
        // Init wrote an earlier discount's points into the field as text only; here they become
        // the choice. "30" gives 30, an empty field keeps the current choice, and "abc" gives the
        // lower limit.
        const std::string typed = _stakingPtsAmount ? _stakingPtsAmount->text() : "";
        const std::int64_t value =
            ReadTypedPoints(typed, LOOTBOX_AMOUNT_THRESHOLD_LOW).value_or(_currentStakingPts);
        // Clamped while still 64 bits wide, because ReadTypedPoints can return the extremes of
        // that type.
        _currentStakingPts = static_cast<int>(
            std::clamp<std::int64_t>(value, LOOTBOX_AMOUNT_THRESHOLD_LOW, std::numeric_limits<int>::max()));
    } else {
        _currentStakingPts = 1;
    }
    ShowPoints();
    UpdateButtonsInteractable();

    // Upper limit; the choice is kept inside it.
    LOOTBOX_AMOUNT_THRESHOLD_HIGH = static_cast<int>(whole);
    // The Timer started above reads the choice after its pause, so the estimate is made for the
    // value cut here.
    if (_currentStakingPts > LOOTBOX_AMOUNT_THRESHOLD_HIGH) {
        _currentStakingPts = LOOTBOX_AMOUNT_THRESHOLD_HIGH;
        ShowPoints();
    }
    // A button that is off stays off here; EnableStepperByLimits sets it by the limits after an
    // estimate.
    if (_increaseAmountButton && _increaseAmountButton->enabled())
        _increaseAmountButton->SetEnabled(_currentStakingPts < LOOTBOX_AMOUNT_THRESHOLD_HIGH);
}

// ------------------------------------------------------------------ stepper and field

void DiscountLootboxPopup::UpdateButtonsInteractable() {
    // Restarts the estimate for the current choice. Stopping the routine drops a pause still
    // running, but a request already sent may yet answer, so the generation is raised too: a
    // request sent at generation 4 finds 5 on its return and gives no price.
    EnableButtonsByLimits();
    StopCoroutine(_timerRoutine);
    _timerRoutine = {};
    ++_estimateGeneration;
    if (IsActiveAndEnabled()) _timerRoutine = StartCoroutine(Timer());
}

void DiscountLootboxPopup::EnableButtonsByLimits() {
    // With limits 1 and 12, a choice of 12 leaves only the decrease button on and a choice of 1
    // only the increase button.
    if (_increaseAmountButton)
        _increaseAmountButton->SetEnabled(_currentStakingPts < LOOTBOX_AMOUNT_THRESHOLD_HIGH);
    if (_decreaseAmountButton)
        _decreaseAmountButton->SetEnabled(_currentStakingPts > LOOTBOX_AMOUNT_THRESHOLD_LOW);
}

// Undoes SetStepperEnabled(false) after a request, but keeps a button off when the choice is at
// its limit.
void DiscountLootboxPopup::EnableStepperByLimits() {
    EnableButtonsByLimits();
    if (_stakingPtsAmount) _stakingPtsAmount->SetInteractable(true);
}

void DiscountLootboxPopup::ShowPoints() {
    if (_stakingPtsAmount) _stakingPtsAmount->SetTextWithoutNotify(std::to_string(_currentStakingPts));
}

void DiscountLootboxPopup::SetStepperEnabled(bool enabled) {
    if (_increaseAmountButton) _increaseAmountButton->SetEnabled(enabled);
    if (_decreaseAmountButton) _decreaseAmountButton->SetEnabled(enabled);
    if (_stakingPtsAmount) _stakingPtsAmount->SetInteractable(enabled);
}

void DiscountLootboxPopup::IncreaseAmount() {
    if (_currentStakingPts >= LOOTBOX_AMOUNT_THRESHOLD_HIGH) return;
    ++_currentStakingPts;
    ShowPoints();
    UpdateButtonsInteractable();
}

void DiscountLootboxPopup::DecreaseAmount() {
    if (_currentStakingPts <= LOOTBOX_AMOUNT_THRESHOLD_LOW) return;
    --_currentStakingPts;
    ShowPoints();
    UpdateButtonsInteractable();
}

// Gives nullopt for empty text only, which callers take as "keep the current choice". "42" gives
// 42; "4x", " 4" and "+4" give lowerLimit, as std::from_chars skips neither spaces nor a plus
// sign. A number too large for 64 bits gives the end of the range on its side, which the callers'
// clamps bring back to a limit.
std::optional<std::int64_t> DiscountLootboxPopup::ReadTypedPoints(const std::string& text, int lowerLimit) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Tested before the range error, so a far too long number with a letter after it counts as no
    // number and gives lowerLimit, not the maximum.
    if (at != end) return lowerLimit;
    if (error == std::errc::result_out_of_range)
        return text[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                              : std::numeric_limits<std::int64_t>::max();
    if (error != std::errc()) return lowerLimit;
    return value;
}

void DiscountLootboxPopup::UpdateField(const std::string& text) {
    std::int64_t value = ReadTypedPoints(text, LOOTBOX_AMOUNT_THRESHOLD_LOW).value_or(_currentStakingPts);
    // With limits 1 and 12, a typed 500 becomes 12 and ShowPoints writes that back to the field.
    // The lower limit is applied last, so it wins should the two ever cross.
    if (value > LOOTBOX_AMOUNT_THRESHOLD_HIGH) value = LOOTBOX_AMOUNT_THRESHOLD_HIGH;
    if (value < LOOTBOX_AMOUNT_THRESHOLD_LOW) value = LOOTBOX_AMOUNT_THRESHOLD_LOW;
    _currentStakingPts = static_cast<int>(value);
    ResetHorizontalOffsets(_caretRect.Get());
    ResetHorizontalOffsets(_textRect.Get());
    ShowPoints();
    // Timer returns at once for a choice of 0 or less, so no estimate would replace the price; the
    // undiscounted one is put back here.
    if (_currentStakingPts <= 0) SetPriceText(fmt::format("{}", static_cast<float>(_shopItem.MobilePrice)));
    UpdateButtonsInteractable();
}

// ------------------------------------------------------------------ estimate

engine::Routine DiscountLootboxPopup::Timer() {
    if (_currentStakingPts <= 0) co_return;
    // Until the new price is in, _amount belongs to an earlier choice and must not be inserted
    // with this one.
    if (_purchaseButton) _purchaseButton->SetInteractable(false);
    // Bypasses SetPriceText, so _shownPrice keeps the last real price for the case that the
    // estimate fails.
    if (_lootboxPrice) _lootboxPrice->SetText(CALCULATING_TEXT);
    // Every change restarts this routine: the request goes out after the last one.
    co_await engine::WaitForSecondsRealtime(ESTIMATE_DELAY_SECONDS);
    engine::Task<std::optional<float>> estimate = EstimateDiscount(_shopItem.Uid, _currentStakingPts);
    const std::optional<float> result = co_await estimate;
    // The last price returns and the purchase button stays off, since _amount was not renewed.
    if (!result) {
        SetPriceText(_shownPrice);
        co_return;
    }
    if (_purchaseButton) _purchaseButton->SetInteractable(_currentStakingPts > 0);
    _amount = *result;
}

engine::Task<std::optional<float>> DiscountLootboxPopup::EstimateDiscount(std::string uid, int points) {
    // Taken before the request and compared after it, to notice a choice made in between.
    const std::uint64_t generation = _estimateGeneration;
    SetStepperEnabled(false);
    engine::Ref<DiscountLootboxPopup> self(this);
    // Whether the request has shown its own error already.
    auto shown = std::make_shared<bool>(false);
    APIManager::OnError onError = [self, shown](const std::string& message) {
        *shown = true;
        if (self) self->OnError(message);
    };
    std::shared_ptr<DiscountEstimateResponse> reply;
    bool faulted = false;
    try {
        engine::Task<std::shared_ptr<DiscountEstimateResponse>> estimate =
            APIManager::EstimateDiscountMobile(uid, points, nullptr, onError);
        reply = co_await estimate.BoundTo(Lifetime());
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + "EstimateDiscount: " + error.what());
        faulted = true;
    }
    // Stands after the catch and before the early returns, so the stepper comes back after a
    // reply, a caught exception and an outdated estimate alike.
    EnableStepperByLimits();
    // The choice changed meanwhile: a newer estimate decides the price.
    if (generation != _estimateGeneration) co_return std::nullopt;
    // Comes after the generation test, so a fault of an outdated request does not bring up this
    // message.
    if (faulted && !*shown) OnError(ERROR_ESTIMATE_FAILED);
    // A failed exchange has shown the server's text already.
    if (faulted || !reply) co_return std::nullopt;
    const float amount = static_cast<float>(reply->Amount);
    // Also becomes the price that Timer puts back if a later estimate fails.
    SetPriceText(StringUtils::GetFormattedCurrencyString(amount));
    co_return amount;
}

void DiscountLootboxPopup::SetPriceText(const std::string& text) {
    _shownPrice = text;
    if (_lootboxPrice) _lootboxPrice->SetText(text);
}

void DiscountLootboxPopup::OnError(const std::string& message) { ScreenManager::ShowError(message); }

// ------------------------------------------------------------------ confirming

void DiscountLootboxPopup::RecordDiscount(const std::string& shopItemUid, float discountedPrice,
                                          double points) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->CachedAPIData) return;
    auto& discounts = storage->CachedAPIData->DiscountData;
    // Older entries for the item go first, so inserting again replaces its discount and the list
    // keeps one entry per item. Without a cache nothing is recorded.
    std::erase_if(discounts, [&](const DiscountData& entry) { return entry.ShopItemId == shopItemUid; });
    discounts.emplace_back(shopItemUid, discountedPrice, points);
}

void DiscountLootboxPopup::OpenOptions(const std::string& templateName, const ShopItem& shopItem,
                                       engine::GameObject* popupSpawnTransform) {
    if (auto* options =
            StoreUi::SpawnComponent<OptionsToPurchaseLootboxPopup>(templateName, popupSpawnTransform))
        options->Init(nullptr, shopItem, popupSpawnTransform);
}

void DiscountLootboxPopup::OnClick_Insert() {
    // With the notice turned off the discount is recorded here, before the options popup opens.
    // Otherwise nothing is recorded here; the notice popup receives the price, the address and the
    // points instead.
    if (CurrentSettings().DiscountPopupNoticeTurnedOff) {
        RecordDiscount(_shopItem.Uid, _amount, _currentStakingPts);
        OpenOptions(_optionsToPurchaseLootboxPopup, _shopItem, _popupSpawnTransform.Get());
    } else if (auto* notice = StoreUi::SpawnComponent<DiscountNoticePopup>(_discountNoticePopup,
                                                                           _popupSpawnTransform.Get())) {
        notice->Init(_shopItem, _popupSpawnTransform.Get(), _amount, _userAddress, _currentStakingPts);
    }
    // Reached on both paths, even when the notice could not be spawned.
    Close();
}

void DiscountLootboxPopup::ShowOptionPopup() {
    // The way back: the options open again and no discount is recorded.
    OpenOptions(_optionsToPurchaseLootboxPopup, _shopItem, _popupSpawnTransform.Get());
    Close();
}

void DiscountLootboxPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<DiscountLootboxPopup>();
        engine::Ref<DiscountLootboxPopup> target(popup);
        popup._discountNoticePopup = DiscountNoticePopup::TEMPLATE_NAME;
        popup._optionsToPurchaseLootboxPopup = OptionsToPurchaseLootboxPopup::TEMPLATE_NAME;
        popup._headerText = &ScreenTemplates::AddText(root, "HeaderText");
        popup._lootboxImage = &ScreenTemplates::AddImage(root, "LootboxImage");
        popup._lootboxPrice = &ScreenTemplates::AddText(root, "LootboxPrice");

        auto& applied = DiscountAppliedSection::Build(root);
        // Hidden at first; Init swaps it with the new-discount section when it is given a discount
        // with points above 0.
        applied.gameObject().SetActive(false);
        popup._discountAppliedSection = &applied;

        auto& section = engine::GameObject::Create("NewDiscountSection", &root, true);
        popup._newDiscountSection = &section;
        auto& field = engine::GameObject::Create("StakingPtsAmount", &section, true);
        popup._stakingPtsAmount = &field.AddComponent<engine::InputField>();
        auto& text = ScreenTemplates::AddText(field, "Text");
        popup._stakingPtsAmount->SetTextComponent(&text);
        popup._textRect = &text.gameObject();
        popup._caretRect = &engine::GameObject::Create("Caret", &field, true);
        // One pass per direction: the flag picks the name, the label, the SetUp argument and the
        // member that keeps the button.
        for (bool increase : {true, false}) {
            auto& button = HoldButton::Build(section, increase ? "IncreaseButton" : "DecreaseButton",
                                             increase ? "+" : "-");
            auto& sound = button.gameObject().AddComponent<SoundPlayer>();
            sound.SetSoundType(SoundType::SFXButtonPress);
            button.SetUp(target, increase, &sound);
            (increase ? popup._increaseAmountButton : popup._decreaseAmountButton) = &button;
        }

        popup._purchaseButton = &ScreenTemplates::AddButton(root, "PurchaseButton", "INSERT", [target] {
            if (target) target->OnClick_Insert();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->ShowOptionPopup();
        });
        popup._closeButton = &ScreenTemplates::AddButton(root, "CloseButton", "X", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
