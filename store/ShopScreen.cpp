/*
 * Builds the shop from stored game data and keeps its coin balance current while it is open. Start
 * subscribes to the store platform, draws the balance, spawns the sections and then confirms open
 * purchases. SpawnSections works on a local list that it filters, sorts and turns into section
 * components, with the coin packs added after them. UnSubscribe is shared by the ways of leaving,
 * and can run more than once because it merely clears members.
 */
#include "store/ShopScreen.h"

#include <algorithm>
#include <limits>

#include "core/common/StringUtils.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "store/CurrencySectionUI.h"
#include "store/ShopRaritySectionUI.h"
#include "store/StoreUi.h"
#include "store/TransactionManager.h"

namespace vxc {

namespace {
// Must stay lower case, as it is compared with text that has passed through Lower; the trailing
// space is part of the match.
constexpr std::string_view EMOTE = "emote ";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Bytes from 0x80 up are left alone, so UTF-8 characters survive. The length never changes
        // either, which lets ItemKey use one index for both the title and its lower-case copy.
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return text;
}

// The title with every "Emote " removed, the match ignoring case.
std::string ItemKey(const std::string& title) {
    std::string key;
    const std::string lower = Lower(title);
    std::size_t at = 0;
    while (at < title.size()) {
        if (lower.compare(at, EMOTE.size(), EMOTE) == 0) {
            at += EMOTE.size();
        } else {
            // Copied from the original title, so keys keep their case and sort by byte value:
            // "Zeta" comes before "alpha".
            key += title[at++];
        }
    }
    return key;
}

bool StartsWithEmote(const std::string& title) { return Lower(title).starts_with(EMOTE); }
}  // namespace

void ShopScreen::Start() {
    _platform = TransactionManager::Instance();
    // Without a platform the screen still shows balance and lootboxes, but gets no events and no
    // coin packs.
    if (_platform) {
        // The callbacks capture this, so the subscriptions must be cleared before the screen goes
        // away.
        _successfulStoreTransaction =
            engine::Subscription(_platform->SuccessfulStoreTransactionEvent, [this] { SetCoinsAmount(); });
        _storePurchaseEnd = engine::Subscription(_platform->StorePurchaseEndEvent,
                                                 [this] { OnStorePurchasingStateChanged(); });
    }
    SetCoinsAmount();
    SpawnSections();
    // A paid purchase still open is confirmed now that the player is in the shop.
    if (_platform) _platform->ConfirmOpenPurchases();
}

void ShopScreen::OnDestroy() { UnSubscribe(); }

void ShopScreen::SetCoinsAmount() {
    // RefreshUserDetails stores the new Coins before it raises the event that leads here, so the
    // redraw picks up the new amount.
    if (_coinsAmount) _coinsAmount->SetText(StringUtils::GetFormattedCurrencyString(StoreUi::Coins()));
}

void ShopScreen::SpawnSections() {
    // An empty storage replaces one that failed to load, because the code below dereferences the
    // optional unconditionally.
    if (!_rarityStorage) _rarityStorage = AlienRarityStorage();
    std::vector<ShopRaritySection> sections;
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->GameData)
        sections = storage->GameData->GetShopRaritySectionData();

    // Only items with aliens; only sections with items.
    for (ShopRaritySection& section : sections)
        std::erase_if(section.Items, [](const ShopItem& item) { return item.Aliens.empty(); });
    // Has to follow the item pass, which can empty a section. From here on, the front() calls on
    // Items and Aliens are valid.
    std::erase_if(sections, [](const ShopRaritySection& section) { return section.Items.empty(); });

    // A section is ranked by the first alien of its first item, taken before the items are sorted.
    // An unknown species gets the largest int and so moves to the end.
    auto rarityKey = [this](const ShopRaritySection& section) {
        auto species = StoreUi::ParseSpecies(section.Items.front().Aliens.front().Name);
        if (!species) return std::numeric_limits<int>::max();
        return static_cast<int>(_rarityStorage->GetRarity(*species));
    };
    // Stable, so sections of equal rarity keep their stored order.
    std::stable_sort(
        sections.begin(), sections.end(),
        [&](const ShopRaritySection& a, const ShopRaritySection& b) { return rarityKey(a) < rarityKey(b); });

    for (ShopRaritySection& section : sections) {
        // Puts an emote item right after the plain item of the same name: "Emote Alpha Box", "Beta
        // Box", "Alpha Box" becomes "Alpha Box", "Emote Alpha Box", "Beta Box". The second test is
        // needed because the first and last share the key "Alpha Box".
        std::stable_sort(section.Items.begin(), section.Items.end(),
                         [](const ShopItem& a, const ShopItem& b) {
                             const std::string keyA = ItemKey(a.Title), keyB = ItemKey(b.Title);
                             if (keyA != keyB) return keyA < keyB;
                             return !StartsWithEmote(a.Title) && StartsWithEmote(b.Title);
                         });
        const ShopItem& first = section.Items.front();
        auto species = StoreUi::ParseSpecies(first.Aliens.front().Name);
        if (!species) {
            engine::Debug::LogError(std::string(LOG_UNKNOWN_ALIEN) + first.Aliens.front().Name +
                                    LOG_UNKNOWN_ALIEN_ITEM + first.Title + LOG_UNKNOWN_ALIEN_END);
            // Skips this section alone; the remaining ones are still built.
            continue;
        }
        if (!_spawnTransform) continue;
        // Numbered by the children already present and not by list position, so a skipped section
        // leaves no gap in the names.
        const std::string name = "Section" + std::to_string(_spawnTransform->childCount());
        if (auto* ui = StoreUi::SpawnComponent<ShopRaritySectionUI>(_shopRaritySectionTemplate,
                                                                    _spawnTransform.Get(), name))
            ui->Init(section, _rarityStorage->GetRarity(*species), _popupSpawnTransform.Get(), this);
    }
    ShowMobileCurrencyPacks();
}

void ShopScreen::ShowMobileCurrencyPacks() {
    TransactionPlatform* platform = _platform.get();
    // The store pointer is tested as well because it is dereferenced for InitMobileVersion.
    if (!platform || !platform->SellsCoinPacks() || !platform->CoinPackStore()) return;
    if (auto* section = StoreUi::SpawnComponent<CurrencySectionUI>(_currencySectionUI, _spawnTransform.Get()))
        section->InitMobileVersion(*platform->CoinPackStore(), this, _popupSpawnTransform.Get());
}

void ShopScreen::ShowWebCurrencyPacks() {
    if (auto* section = StoreUi::SpawnComponent<CurrencySectionUI>(_currencySectionUI, _spawnTransform.Get()))
        section->InitWebVersion(this, _popupSpawnTransform.Get());
}

void ShopScreen::EnableIAPProgressIndicator(bool enable) {
    if (_iapProgressIndicator) _iapProgressIndicator->SetActive(enable);
}

void ShopScreen::LuckyWheel() {
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::LuckyWheel);
    // Done before Destroy, so no store event reaches the screen from this point, whenever
    // OnDestroy runs.
    UnSubscribe();
    engine::Object::Destroy(gameObject());
}

void ShopScreen::UnSubscribe() {
    // Both subscriptions go before the platform reference, since the events they are attached to
    // belong to the platform.
    _successfulStoreTransaction = {};
    _storePurchaseEnd = {};
    _platform.reset();
}

void ShopScreen::DestroyScreen() {
    BaseScreen::DestroyScreen();
    UnSubscribe();
}

void ShopScreen::RegisterTemplate() {
    // ShopRaritySectionUI spawns its rows from this template, so it has to be registered before a
    // section is filled.
    ShopRaritySectionUI::RegisterRowTemplate();
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<ShopScreen>();
        screen.GameScreenType = GameScreenType::Shop;
        screen._coinsAmount = &ScreenTemplates::AddText(root, "CoinsAmount");
        screen._shopRaritySectionTemplate = ShopRaritySectionUI::TEMPLATE_NAME;
        screen._currencySectionUI = CurrencySectionUI::TEMPLATE_NAME;
        screen._spawnTransform = &engine::GameObject::Create("Sections", &root, true);
        try {
            // A failed load is logged and leaves the optional empty; the shop still opens, and
            // SpawnSections supplies the substitute.
            screen._rarityStorage = AlienRarityStorage::Load();
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string("[ShopScreen] ") + error.what());
        }
        auto& indicator = engine::GameObject::Create("IAPProgressIndicator", &root, true);
        ScreenTemplates::AddText(indicator, "Text", "PURCHASING...");
        indicator.SetActive(false);
        screen._iapProgressIndicator = &indicator;
        engine::Ref<ShopScreen> target(screen);
        ScreenTemplates::AddButton(root, "LuckyWheelButton", "LUCKY WHEEL", [target] {
            if (target) target->LuckyWheel();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        // Last, so the popups lie above the sections.
        screen._popupSpawnTransform = &engine::GameObject::Create("PopupSpawn", &root, true);
        return root;
    });
}

}  // namespace vxc
