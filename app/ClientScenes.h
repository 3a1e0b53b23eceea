#pragma once
// The client's scenes as this headless build has them: the splash scene plays the pictures and
// takes the hosting page's refresh token; the boot scene holds the managers, whose start-up moves
// on to the menu scene; the menu scene shows its canvas, which makes the screens, hosts the popups
// and signs the player in; the combat scenes play a match on screen (combat/CombatScenes.h).
//
// The boot scene's managers, in creation order: LocalDataStorage (the stored settings first),
// ScreenManager, AudioManager, PlatformBridgeManager with the phone bridge, WebViewSignInManager,
// TransactionManager (the store platform), then LoadSceneManager (whose start-up moves to the menu).
// With a game server behind them the server managers join before the bridge: TimerManager with
// the server clock (TimeSynchronizer) on its object, the heartbeat (ConnectivityChecker) and
// FirestoreManager with the phone and browser document solutions (the phone one over the process's
// document database, which the app sets first). Tests against a scripted server leave them out:
// their polls would answer nothing the test scripted.

namespace vxc::app {

class ClientScenes {
public:
    static constexpr const char* SPLASH_SCENE = "SplashScene";
    static constexpr const char* BOOT_SCENE = "BootScene";
    static constexpr const char* MENU_SCENE = "MenuScene_Mobile";
    static constexpr const char* COMBAT_SCENE = "CombatScene_Mobile";
    static constexpr const char* TUTORIAL_SCENE = "TutorialCombatScene_Mobile";
    static constexpr const char* MENU_TITLE = "VXC";

    // Registers the scenes' builders and the screen templates with the current engine, and points
    // the platform bridge at the web-view sign-in.
    static void Register(bool withServerManagers = false);

    // The object names of the boot scene's managers, in creation order.
    static const char* const BOOT_MANAGERS[7];
    // The object names of the server managers, in creation order.
    static const char* const SERVER_MANAGERS[3];
};

}  // namespace vxc::app
