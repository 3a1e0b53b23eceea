#pragma once
// BaseCanvasController: the component on a scene's canvas that keeps the full screens of that
// scene, one live instance per GameScreenType, and under whose spawn object screens and popups
// are created. ScreenManager.ShowPopup finds the first active and enabled controller of the
// loaded scenes.
//
// While enabled it handles ScreenEvents:
// - opened (ShowGameScreen): a kind without a live registered instance gets a new one from
//   GetRelevantScreen (registered, so it becomes ScreenManager's active screen); then the
//   registered instance is activated. A live instance is only activated again (the active
//   screen stays). A kind the factory gives nothing for changes nothing.
// - closed (CloseGameScreen): ignored for a kind that is not registered. Otherwise the back
//   target (GetActiveGameScreen) is shown first, unless it is None: its live instance is
//   activated (the active screen stays), or a new one is registered (and becomes the active
//   screen; templates are stored active, so it shows as created). Then the closing screen's
//   object is destroyed (end of frame) and its entry removed.
// - destroyed (DestroyGameScreen): a registered kind's object is destroyed and its entry
//   removed; no back target is shown.
// There is no stack of screens: going back is a lookup in the back table.

#include <map>

#include "core/screens/BaseScreen.h"
#include "core/screens/GameScreenType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace vxc {

class BaseCanvasController : public engine::Component {
public:
    // The parent of every screen and popup of the scene; the controller's own object when the
    // designer set none.
    engine::GameObject& SpawnTransform() const;
    // Designer set-up.
    void SetSpawnTransform(engine::GameObject* spawnTransform) { _spawnTransform = spawnTransform; }

    // A new screen of that kind created under SpawnTransform, or null (the base makes none).
    virtual BaseScreen* GetRelevantScreen(GameScreenType gameScreenType);
    // The kind to show when a screen of the given kind closes (the base answers None).
    virtual GameScreenType GetActiveGameScreen(GameScreenType gameScreenType);

    void ShowGameScreen(GameScreenType gameScreenType);
    void CloseGameScreen(GameScreenType gameScreenType);
    void DestroyGameScreen(GameScreenType gameScreenType);

    // Registers the instance under its own GameScreenType (replacing an earlier entry) and makes
    // it ScreenManager's active screen; a null instance changes nothing.
    void InstantiateScreen(BaseScreen* screenInstance);
    // Registers what GetRelevantScreen gives for the kind.
    void InstantiateScreen(GameScreenType gameScreenType);

    // The live registered screen of the kind (not destroyed, nor waiting to be), or null.
    BaseScreen* GetRegisteredScreen(GameScreenType gameScreenType) const;
    // True when the kind has an entry (even one whose object was destroyed meanwhile).
    bool IsRegistered(GameScreenType gameScreenType) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> _spawnTransform;
    std::map<GameScreenType, engine::Ref<BaseScreen>> _instantiatedScreens;
    engine::Subscription _opened;
    engine::Subscription _closed;
    engine::Subscription _destroyed;
};

}  // namespace vxc
