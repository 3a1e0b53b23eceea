/*
 * Lets the player pick aliens to give up and sends them to the server for the alien the screen was
 * opened with. Init builds the candidate list and one tile for each candidate, and taps come back
 * through OnAlienSelected or SelectAll. Both keep _selectedAliens in step with the tiles'
 * checkmarks and end in Refresh, which derives the count and the button state. Confirm sends that
 * list, and CloseScreen hands the alien back to the skill tree.
 */
#include "collection/skilltree/TransmuteScreen.h"

#include <algorithm>
#include <cmath>

#include "client/api/APIManager.h"
#include "collection/skilltree/SkillTreeScreen.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace vxc {

void TransmuteScreen::SetWidgets(const Widgets& widgets) {
    _gridLayout = widgets.gridLayout;
    _contentRect = widgets.contentRect;
    _continueButton = widgets.continueButton;
    _selectAllCheckmark = widgets.selectAllCheckmark;
    _amountText = widgets.amountText;
}

// The alien must be stored first, since SetUpSlots filters against it. Refresh comes last so the
// count covers the new candidates.
void TransmuteScreen::Init(const OwnedAlien& alien) {
    _alien = alien;
    SetUpSlots();
    Refresh();
}

void TransmuteScreen::SetUpSlots() {
    _availableAliens.clear();
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Without storage or player data the candidate list stays empty, and the screen reads "0/0"
    // with the continue button off.
    std::shared_ptr<AlienData> data =
        storage && storage->PlayerData ? storage->PlayerData->GetAlienData() : nullptr;
    if (data) {
        for (const OwnedAlien& owned : data->Aliens) {
            // Same name means same species here. The uid test keeps the alien being improved out
            // of its own sacrifice list.
            if (owned.Name == _alien.Name && owned.AlienUID != _alien.AlienUID)
                _availableAliens.push_back(owned);
        }
    }
    for (const OwnedAlien& owned : _availableAliens) {
        engine::GameObject* object =
            engine::Templates::Instantiate(_transmuteSlotTemplate, _contentRect.Get());
        TransmuteSlot* slot = object ? object->GetComponent<TransmuteSlot>() : nullptr;
        if (!slot) {
            engine::Debug::LogError("[TransmuteScreen] SetUpSlots: template " + _transmuteSlotTemplate +
                                    " has no TransmuteSlot");
            if (object) engine::Object::Destroy(object);
            // Every tile comes from this one template, so the remaining aliens would fail in the
            // same way. Stopping logs the error once.
            break;
        }
        _slots.emplace_back(slot);
        slot->Init(owned);
        engine::Ref<TransmuteScreen> self(this);
        slot->OnAlienSelected.Subscribe([self](TransmuteSlot& tapped) {
            if (self) self->OnAlienSelected(tapped);
        });
    }

    engine::RectTransform* content = _contentRect ? _contentRect->rectTransform() : nullptr;
    // The tiles already exist at this point; without a grid or content rect only the resizing is
    // skipped.
    if (!content || !_gridLayout) return;
    engine::Vector2 cell = _gridLayout->cellSize();
    engine::Vector2 spacing = _gridLayout->spacing();
    // A column is charged its cell plus one gap. The registered template has 100 + 10 = 110 in a
    // width of 440, which gives 4 columns. A step of zero or less would make the division
    // meaningless, so it falls back to one column.
    float step = cell.x + spacing.x;
    // At least one column, however narrow the grid.
    int columns = step > 0.0f ? static_cast<int>(std::floor(content->sizeDelta().x / step)) : 1;
    columns = std::max(columns, 1);
    int count = static_cast<int>(_availableAliens.size());
    // Integer division rounded up, so a part-filled row still gets its full height. Nine aliens in
    // 4 columns give (9 + 3) / 4 = 3 rows, and none give (0 + 3) / 4 = 0.
    int rows = (count + columns - 1) / columns;
    engine::RectOffset padding = _gridLayout->padding();
    // Three rows of 120 + 10 take 390, and with zero padding the extra 100 makes 490. Only the
    // height changes, so the width used to count columns stays the same.
    float height = static_cast<float>(rows) * (cell.y + spacing.y) +
                   static_cast<float>(padding.top + padding.bottom) + CONTENT_EXTRA_HEIGHT;
    content->SetSizeDelta({content->sizeDelta().x, height});
}

bool TransmuteScreen::IsSelected(const std::string& uid) const {
    return std::find(_selectedAliens.begin(), _selectedAliens.end(), uid) != _selectedAliens.end();
}

// Toggles one tile. The uid list decides the direction, not the tile's checkmark, and both are
// updated together.
void TransmuteScreen::OnAlienSelected(TransmuteSlot& slot) {
    if (IsSelected(slot.AlienId())) {
        slot.Unselect();
        // IsSelected has just confirmed the uid is present, so find cannot return end(), which
        // erase must not be given. The order of the other picks is preserved.
        _selectedAliens.erase(std::find(_selectedAliens.begin(), _selectedAliens.end(), slot.AlienId()));
    } else {
        slot.Select();
        _selectedAliens.push_back(slot.AlienId());
    }
    if (_selectAllCheckmark) {
        // Comparing sizes is enough because a uid is added only when absent and comes from a tile
        // of the available list. The empty test matters: 0 == 0 would otherwise show the mark with
        // nothing to select.
        _selectAllCheckmark->SetActive(!_availableAliens.empty() &&
                                       _selectedAliens.size() == _availableAliens.size());
    }
    Refresh();
}

void TransmuteScreen::SelectAll() {
    // Read once before the loop, so all tiles are treated in the same direction. Without a
    // checkmark widget this is false and the call can only select.
    bool checked = _selectAllCheckmark && _selectAllCheckmark->activeSelf();
    for (const engine::Ref<TransmuteSlot>& slot : _slots) {
        if (!slot) continue;
        if (checked) {
            if (IsSelected(slot->AlienId())) {
                slot->Unselect();
                _selectedAliens.erase(
                    std::find(_selectedAliens.begin(), _selectedAliens.end(), slot->AlienId()));
            }
        } else if (!IsSelected(slot->AlienId())) {
            slot->Select();
            _selectedAliens.push_back(slot->AlienId());
        }
    }
    if (_selectAllCheckmark) _selectAllCheckmark->SetActive(!checked);
    Refresh();
}

// Has to be called after each change to the selection or to _transmuting, as neither the text nor
// the button updates by itself.
void TransmuteScreen::Refresh() {
    if (_continueButton) _continueButton->SetInteractable(!_selectedAliens.empty() && !_transmuting);
    if (_amountText) {
        _amountText->SetText(std::to_string(_selectedAliens.size()) + "/" +
                             std::to_string(_availableAliens.size()));
    }
}

engine::Task<void> TransmuteScreen::Confirm() {
    // Guards the request itself, independently of the button state, so a second call during a
    // transmutation sends nothing.
    if (_transmuting || _selectedAliens.empty()) co_return;
    // Set before Refresh, which reads it to turn the button off while the request runs.
    _transmuting = true;
    Refresh();
    auto transmuted = std::make_shared<bool>(false);
    auto onError = [](const std::string& message) { ScreenManager::ShowError(message); };
    engine::Task<void> transmute = APIManager::TransmuteAliens(
        _alien.AlienUID, _selectedAliens, [transmuted] { *transmuted = true; }, onError);
    co_await transmute.BoundTo(Lifetime());
    // On failure the selection is untouched, so the player can press continue again with the same
    // aliens.
    if (!*transmuted) {
        _transmuting = false;
        Refresh();
        co_return;
    }
    // The selected aliens are gone on the server: the button stays off.
    auto fetched = std::make_shared<bool>(false);
    engine::Task<void> fetch =
        APIManager::FetchAliens([fetched](const std::shared_ptr<AlienData>&) { *fetched = true; }, onError);
    co_await fetch.BoundTo(Lifetime());
    // Closing waits for a successful fetch, so the skill tree is not reopened from here while the
    // stored aliens may still include those given up.
    if (*fetched) CloseScreen();
}

void TransmuteScreen::CloseScreen() {
    // A copy that does not depend on this screen's members, since the base close runs before it is
    // used.
    OwnedAlien alien = _alien;
    BaseScreen::CloseScreen();
    ScreenManager* screens = ScreenManager::Instance();
    // Looked up after the base close, when the skill tree is expected to be active again. Any
    // other active screen makes the cast null and is left alone.
    if (auto* tree = dynamic_cast<SkillTreeScreen*>(screens ? screens->ActiveGameScreen() : nullptr)) {
        tree->Init(alien);
    }
}

void TransmuteScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<TransmuteScreen>();
        screen.GameScreenType = vxc::GameScreenType::Transmute;
        engine::Ref<TransmuteScreen> target(screen);
        Widgets widgets;
        widgets.amountText = &ScreenTemplates::AddText(root, "AmountText");
        auto& selectAll = ScreenTemplates::AddButton(root, "SelectAllButton", "SELECT ALL", [target] {
            if (target) target->SelectAll();
        });
        widgets.selectAllCheckmark =
            &ScreenTemplates::AddImage(selectAll.gameObject(), "Checkmark").gameObject();
        // Starts hidden because SelectAll reads this state: a visible mark would make the first
        // tap clear instead of select.
        widgets.selectAllCheckmark->SetActive(false);
        widgets.continueButton = &ScreenTemplates::AddButton(root, "ContinueButton", "CONTINUE", [target] {
            if (target) target->Confirm();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        auto& scroll = engine::GameObject::Create("Scroll", &root, true);
        auto& content = engine::GameObject::Create("Content", &scroll, true);
        // The width of 440 decides the column count in SetUpSlots, while the height of 0 is a
        // placeholder that SetUpSlots overwrites.
        content.rectTransform()->SetSizeDelta({440.0f, 0.0f});
        auto& grid = content.AddComponent<engine::GridLayoutGroup>();
        grid.SetCellSize({100.0f, 120.0f});
        grid.SetSpacing({10.0f, 10.0f});
        widgets.gridLayout = &grid;
        widgets.contentRect = &content;
        screen.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
