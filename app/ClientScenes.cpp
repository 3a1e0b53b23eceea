/*
 * Wires the client together: Register fills the template registries and hooks, then registers one
 * builder for each scene. Nothing is built at that point; a builder runs later, when the engine
 * makes its scene. The builders create objects, add components and hand them pointers to each
 * other, so the order of their lines matters: a component must exist before another can be given
 * its address. SpawnTutorial is the bridge by which the menu's gates start a tutorial overlay and
 * learn of its end.
 */
#include "app/ClientScenes.h"

#include "account/AccountTemplates.h"
#include "account/SplashHostBridge.h"
#include "account/SplashSequencePlayer.h"
#include "account/WebViewSignInManager.h"
#include "collection/CollectionTemplates.h"
#include "combat/CombatScenes.h"
#include "combat/TutorialManager.h"
#include "core/audio/AudioManager.h"
#include "core/bridge/MobileBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/ConnectivityChecker.h"
#include "core/timers/TimeSynchronizer.h"
#include "core/timers/TimerManager.h"
#include "core/widgets/WidgetTemplates.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/MenuCanvasController.h"
#include "menu/MenuTemplates.h"
#include "menu/TutorialGate.h"
#include "platform/purchasing/Purchasing.h"
#include "store/DeviceStoreSetUp.h"
#include "store/StoreTemplates.h"
#include "store/TransactionManager.h"

namespace vxc::app {

// BuildBootScene picks these names by position, for example index 4 for WebViewSignInManager, so a
// change of order here must be made there too.
const char* const ClientScenes::BOOT_MANAGERS[7] = {
    "LocalDataStorage",     "ScreenManager",      "AudioManager",    "PlatformBridgeManager",
    "WebViewSignInManager", "TransactionManager", "LoadSceneManager"};

// Read by position in BuildServerManagers, with the same need to keep both in step.
const char* const ClientScenes::SERVER_MANAGERS[3] = {"TimerManager", "ConnectivityChecker",
                                                      "FirestoreManager"};

namespace {

void BuildServerManagers() {
    // The timers count against the server clock on their own object.
    auto& timers = engine::GameObject::Create(ClientScenes::SERVER_MANAGERS[0]);
    // The clock comes first because the timer manager is given its address on the next line.
    auto& clock = timers.AddComponent<TimeSynchronizer>();
    timers.AddComponent<TimerManager>().SetTimeSynchronizer(&clock);
    engine::GameObject::Create(ClientScenes::SERVER_MANAGERS[1]).AddComponent<ConnectivityChecker>();
    // Both document solutions share the manager's object and both are handed over, whatever the
    // platform; this builder makes no choice between them.
    auto& documents = engine::GameObject::Create(ClientScenes::SERVER_MANAGERS[2]);
    auto& phone = documents.AddComponent<FirebaseAndroidSolution>();
    auto& browser = documents.AddComponent<FirebaseWebglSolution>();
    auto& manager = documents.AddComponent<FirestoreManager>();
    manager.SetAndroidSolution(&phone);
    manager.SetWebglSolution(&browser);
}

void BuildSplashScene() {
    // The hand-over receiver, and the sequence player, whose object starts inactive.
    auto& bridge = engine::GameObject::Create("SplashHostBridge").AddComponent<SplashHostBridge>();
    auto& player = engine::GameObject::Create("SplashSequencePlayer");
    // Switched off before the component is added, so that the sequence is not enabled while its
    // widgets and content are missing, a state its validation rejects.
    player.SetActive(false);
    auto& sequence = player.AddComponent<SplashSequencePlayer>();
    auto& image = ScreenTemplates::AddImage(player, "SplashImage");
    auto& caption = ScreenTemplates::AddText(player, "SplashText");
    auto& black = ScreenTemplates::AddImage(player, "BlackBackground");
    // The click action is empty because the sequence player attaches its own skip listener to the
    // button.
    auto& skip = ScreenTemplates::AddButton(player, "SkipButton", "SKIP", [] {});
    // Relies on AddButton making the label the button's first child; another child placed before
    // it would leave the player without its skip text.
    auto* skipText = skip.gameObject().GetChild(0).GetComponent<engine::Text>();
    sequence.SetWidgets(&image, &black, &caption, skipText, &skip);
    sequence.LoadContent();
    // The bridge gets the player last, when widgets and content are in place.
    bridge.SetSplashSequencePlayer(&sequence);
}

// Objects are made in the order of BOOT_MANAGERS, with the server managers slotted in between
// index 2 and index 3 when they are wanted.
void BuildBootScene(bool withServerManagers) {
    // The managers' start-up: the stored settings first, the move to the menu last.
    engine::GameObject::Create(ClientScenes::BOOT_MANAGERS[0]).AddComponent<LocalDataStorage>();
    engine::GameObject::Create(ClientScenes::BOOT_MANAGERS[1]).AddComponent<ScreenManager>();
    engine::GameObject::Create(ClientScenes::BOOT_MANAGERS[2]).AddComponent<AudioManager>();
    if (withServerManagers) BuildServerManagers();
    auto& bridges = engine::GameObject::Create(ClientScenes::BOOT_MANAGERS[3]);
    // The phone bridge is a child of the bridge manager's object and is made before that manager's
    // component, which takes a reference to it.
    auto& phone = engine::GameObject::Create("MobileBridge", &bridges, true).AddComponent<MobileBridge>();
    bridges.AddComponent<PlatformBridgeManager>().SetMobileBridge(engine::Ref<PlatformBridge>(&phone));
    engine::GameObject::Create(ClientScenes::BOOT_MANAGERS[4]).AddComponent<WebViewSignInManager>();
    // The device's app store (the development one, signing with the settings' key), before
    // the transaction manager starts its platform on it.
    if (!platform::purchasing::Purchasing::GetDeviceStore()) DeviceStoreSetUp::Install();
    engine::GameObject::Create(ClientScenes::BOOT_MANAGERS[5]).AddComponent<TransactionManager>();
    // Stays last, as its start-up leaves this scene for the menu and the other managers must exist
    // by then.
    engine::GameObject::Create(ClientScenes::BOOT_MANAGERS[6]).AddComponent<LoadSceneManager>();
}

void BuildMenuScene() {
    // The menu canvas makes the screens, hosts the popups and signs the player in.
    engine::GameObject* canvas = engine::Templates::Instantiate(MenuCanvasController::TEMPLATE_NAME);
    auto& title = engine::GameObject::Create("Title", canvas, true);
    title.AddComponent<engine::Text>().SetText(ClientScenes::MENU_TITLE);
    title.SetAsFirstSibling();  // below the screens and popups
}

// The menu's gates reach the tutorial overlays through the tutorial manager: spawn, then follow
// the current overlay's end once.
bool SpawnTutorial(TutorialID tutorialId, TutorialGate::OnTutorialEnd onEnd) {
    // Returns false when there is no tutorial manager or no overlay came up; onEnd is then never
    // called, so the caller has to go on by itself.
    TutorialManager* manager = TutorialManager::Instance();
    if (manager == nullptr) return false;
    manager->InstantiateTutorial(tutorialId, false);
    TutorialPlayer* current = manager->CurrentTutorial();
    if (current == nullptr) return false;
    // The handler needs its own subscription id to unsubscribe, but the id is known only once
    // Subscribe has returned. The shared value starts at 0, is filled by the assignment below, and
    // is read when the event fires.
    auto subscription = std::make_shared<engine::SubscriptionId>(0);
    engine::Ref<TutorialPlayer> overlay(*current);
    *subscription = current->OnTutorialEnd.Subscribe([overlay, subscription, onEnd](TutorialID ended) {
        // Unsubscribing comes before onEnd, so a further end raised from within the callback does
        // not run it twice. The overlay is reached through a Ref because it may be gone by then.
        if (TutorialPlayer* player = overlay.Get()) player->OnTutorialEnd.Unsubscribe(*subscription);
        if (onEnd) onEnd(ended);
    });
    return true;
}

}  // namespace

// Call it before loading any of these scenes, since their builders and templates are looked up by
// name.
void ClientScenes::Register(bool withServerManagers) {
    TutorialGate::Spawn = SpawnTutorial;
    ScreenTemplates::Register();
    WidgetTemplates::Register();
    MenuTemplates::Register();
    AccountTemplates::Register();
    StoreTemplates::Register();
    CollectionTemplates::Register();
    CombatScenes::RegisterTemplates();
    // Installed before a manager exists; a later call finds the one the boot scene has made.
    WebViewSignInManager::InstallHooks();
    engine::SceneManager::RegisterScene(SPLASH_SCENE, [](engine::Scene&) { BuildSplashScene(); });
    // The flag is captured by value because the builder runs after Register has returned.
    engine::SceneManager::RegisterScene(
        BOOT_SCENE, [withServerManagers](engine::Scene&) { BuildBootScene(withServerManagers); });
    engine::SceneManager::RegisterScene(MENU_SCENE, [](engine::Scene&) { BuildMenuScene(); });
    engine::SceneManager::RegisterScene(COMBAT_SCENE,
                                        [](engine::Scene&) { CombatScenes::BuildCombatScene(); });
    engine::SceneManager::RegisterScene(TUTORIAL_SCENE,
                                        [](engine::Scene&) { CombatScenes::BuildTutorialCombatScene(); });
}

}  // namespace vxc::app
