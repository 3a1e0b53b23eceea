/*
 * Turns the three screen events into changes of one map from screen kind to instance. Derived
 * classes supply the factory and the back table, while this class does the registering, opening
 * and destroying. Map entries are references that can outlive their screens, so code needing a
 * usable screen asks GetRegisteredScreen instead of reading the map directly.
 */
#include "core/screens/BaseCanvasController.h"

#include "core/screens/ScreenManager.h"
#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"

namespace vxc {

engine::GameObject& BaseCanvasController::SpawnTransform() const {
    return _spawnTransform ? *_spawnTransform : gameObject();
}

// With this default and the next one, ShowGameScreen creates nothing and CloseGameScreen brings up
// no other screen.
BaseScreen* BaseCanvasController::GetRelevantScreen(GameScreenType) { return nullptr; }

GameScreenType BaseCanvasController::GetActiveGameScreen(GameScreenType) { return GameScreenType::None; }

void BaseCanvasController::OnEnable() {
    // The handlers capture this directly, so they rely on OnDisable resetting the subscriptions.
    _opened = engine::Subscription(ScreenEvents::OnGameScreenOpened,
                                   [this](GameScreenType type) { ShowGameScreen(type); });
    _closed = engine::Subscription(ScreenEvents::OnGameScreenClosed,
                                   [this](GameScreenType type) { CloseGameScreen(type); });
    _destroyed = engine::Subscription(ScreenEvents::OnGameScreenDestroyed,
                                      [this](GameScreenType type) { DestroyGameScreen(type); });
}

void BaseCanvasController::OnDisable() {
    _opened.Reset();
    _closed.Reset();
    _destroyed.Reset();
}

void BaseCanvasController::ShowGameScreen(GameScreenType gameScreenType) {
    if (!GetRegisteredScreen(gameScreenType)) InstantiateScreen(gameScreenType);
    // Looked up again because the factory may have given nothing, or a screen that registered
    // itself under a different kind.
    if (BaseScreen* screen = GetRegisteredScreen(gameScreenType)) screen->Open();
}

void BaseCanvasController::CloseGameScreen(GameScreenType gameScreenType) {
    auto closing = _instantiatedScreens.find(gameScreenType);
    if (closing == _instantiatedScreens.end()) return;
    // Copied out of the map because showing the back target can overwrite this entry; the copy
    // still names the screen to destroy.
    engine::Ref<BaseScreen> closingScreen = closing->second;
    GameScreenType back = GetActiveGameScreen(gameScreenType);
    if (back != GameScreenType::None) {
        if (BaseScreen* target = GetRegisteredScreen(back)) {
            target->Open();
        } else {
            InstantiateScreen(back);
        }
    }
    if (closingScreen) engine::Object::Destroy(&closingScreen->gameObject());
    // The back target may have replaced the entry (a back table naming the kind itself).
    auto entry = _instantiatedScreens.find(gameScreenType);
    if (entry != _instantiatedScreens.end() && entry->second == closingScreen)
        _instantiatedScreens.erase(entry);
}

void BaseCanvasController::DestroyGameScreen(GameScreenType gameScreenType) {
    auto entry = _instantiatedScreens.find(gameScreenType);
    if (entry == _instantiatedScreens.end()) return;
    // The object may already be gone, in which case only the stale entry is removed.
    if (BaseScreen* screen = entry->second.Get()) engine::Object::Destroy(&screen->gameObject());
    _instantiatedScreens.erase(entry);
}

void BaseCanvasController::InstantiateScreen(BaseScreen* screenInstance) {
    if (!screenInstance || screenInstance->IsDestroyed()) return;
    // The key is the instance's own kind, not the one requested. An earlier screen under that kind
    // loses its entry but is not destroyed here.
    _instantiatedScreens[screenInstance->GameScreenType] = engine::Ref<BaseScreen>(screenInstance);
    // Without a manager the screen still stays registered.
    if (ScreenManager* manager = ScreenManager::Instance()) manager->SetActiveGameScreen(screenInstance);
}

void BaseCanvasController::InstantiateScreen(GameScreenType gameScreenType) {
    InstantiateScreen(GetRelevantScreen(gameScreenType));
}

BaseScreen* BaseCanvasController::GetRegisteredScreen(GameScreenType gameScreenType) const {
    auto entry = _instantiatedScreens.find(gameScreenType);
    if (entry == _instantiatedScreens.end()) return nullptr;
    BaseScreen* screen = entry->second.Get();
    // A screen whose destruction waits for the end of the frame is as good as gone.
    if (!screen || screen->IsDestroyRequested() || screen->gameObject().IsDestroyRequested()) return nullptr;
    return screen;
}

bool BaseCanvasController::IsRegistered(GameScreenType gameScreenType) const {
    return _instantiatedScreens.count(gameScreenType) > 0;
}

}  // namespace vxc
