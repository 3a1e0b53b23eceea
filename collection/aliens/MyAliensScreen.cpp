/*
 * Builds the screen that joins the incubator section and the alien grid, and feeds both from
 * LocalDataStorage. RegisterTemplate assembles the object tree and hands each section its widgets;
 * Start then runs Init, which fills them. Between OnEnable and OnDisable the screen listens for
 * ended heal timers and gives the grid a new list each time. Both sections share one spawn object
 * for their popups.
 */
#include "collection/aliens/MyAliensScreen.h"

#include "collection/incubator/IncubatorSlot.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TimerEvents.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

// Returns a copy of the stored list, so the caller's vector is separate from the shared record.
// Without storage, player or alien data the list is empty, and the grid is still initialised with
// it.
std::vector<OwnedAlien> CurrentAliens() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<AlienData> data =
        storage && storage->PlayerData ? storage->PlayerData->GetAlienData() : nullptr;
    return data ? data->Aliens : std::vector<OwnedAlien>{};
}

constexpr int INCUBATOR_TILES = 4;

}  // namespace

void MyAliensScreen::Start() { Init(); }

void MyAliensScreen::Init() {
    if (_incubatorSection) {
        _incubatorSection->ChangeText();
        _incubatorSection->SetUpSlots();
    }
    if (_aliensSection) _aliensSection->Init(CurrentAliens());
}

void MyAliensScreen::OnEnable() {
    // The handler captures this directly, so the subscription must not outlive the screen's
    // enabled time; holding it in a member lets OnDisable end it.
    _alienHealed = engine::Subscription(TimerEvents::OnAlienHealTimerEnded,
                                        [this](const std::string& timerId) { OnAlienHealed(timerId); });
}

void MyAliensScreen::OnDisable() { _alienHealed.Reset(); }

// The timer id is ignored: whichever alien healed, the whole grid is set up again from the stored
// list.
void MyAliensScreen::OnAlienHealed(const std::string&) {
    if (_aliensSection) _aliensSection->Init(CurrentAliens());
}

void MyAliensScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<MyAliensScreen>();
        // Inside this class the plain name GameScreenType finds the inherited member, so the enum
        // needs its vxc:: qualifier.
        screen.GameScreenType = vxc::GameScreenType::MyAliens;
        // Created before the sections because both are given it as the parent for their popups.
        auto& spawn = engine::GameObject::Create("PopupSpawn", &root, true);

        auto& incubator = engine::GameObject::Create("Incubator", &root, true);
        auto& section = incubator.AddComponent<IncubatorSection>();
        section.SetEggsAvailableText(&ScreenTemplates::AddText(incubator, "EggsAvailableText"));
        section.SetSpawnTransform(&spawn);
        auto& slots = engine::GameObject::Create("Slots", &incubator, true);
        std::vector<IncubatorSlot*> tiles;
        for (int i = 0; i < INCUBATOR_TILES; ++i) {
            engine::GameObject* tile = engine::Templates::Instantiate(IncubatorSlot::TEMPLATE_NAME, &slots);
            // A tile that cannot be instantiated is left out, so the section may get fewer than
            // INCUBATOR_TILES entries. The names follow i and not the vector's position: if the
            // second tile fails, the rest are Slot0, Slot2 and Slot3.
            if (!tile) continue;
            tile->SetName("Slot" + std::to_string(i));
            tiles.push_back(tile->GetComponent<IncubatorSlot>());
        }
        section.SetIncubatorSlots(tiles);
        screen._incubatorSection = &section;

        auto& aliens = engine::GameObject::Create("Aliens", &root, true);
        auto& grid = aliens.AddComponent<AliensSection>();
        grid.SetAlienCountText(&ScreenTemplates::AddText(aliens, "CountText"));
        auto& content = engine::GameObject::Create("Content", &aliens, true);
        content.rectTransform()->SetSizeDelta({600.0f, 800.0f});
        grid.SetSlotSpawnTransform(&engine::GameObject::Create("Grid", &content, true));
        grid.SetContentTransform(&content);
        grid.SetSpawnTransform(&spawn);
        screen._aliensSection = &grid;

        engine::Ref<MyAliensScreen> target(screen);
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
