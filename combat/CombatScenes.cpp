/*
 * Builds the combat scene's object tree in code and wires it together. RegisterTemplates has to
 * run first, because Build instantiates the screen by template name and the click handlers later
 * open popups the same way. Build then creates one main object that holds the scene's components
 * and links them to the screen's widgets by looking those up by name. The names are therefore a
 * contract between the functions that add widgets and the ones that collect them: a rename on one
 * side must be made on the other. Live and tutorial scenes share this path and differ in a flag
 * and the surrender button.
 */
#include "combat/CombatScenes.h"

#include <string>
#include <utility>

#include "combat/AnimationController.h"
#include "combat/AttackEffectTemplates.h"
#include "combat/BoonsPanelController.h"
#include "combat/CombatEngine.h"
#include "combat/CombatSceneExit.h"
#include "combat/CombatSceneManager.h"
#include "combat/CombatVisualsController.h"
#include "combat/ConfirmSurrender.h"
#include "combat/FloatingComponent.h"
#include "combat/PlayerDetail.h"
#include "combat/SurrenderPopup.h"
#include "combat/TutorialTemplates.h"
#include "combat/UIReactions.h"
#include "core/assets/AttackTypeIconStorage.h"
#include "core/assets/BoonTypeIconStorage.h"
#include "core/assets/SpriteStorage.h"
#include "core/screens/PlainCanvasController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "platform/json/EnumTable.h"

namespace vxc {
namespace {

using engine::GameObject;
using engine::UI;

// Used just when the icons are created; InfoPanelOf counts the children it finds, so a change here
// needs no change there.
constexpr int TYPE_SLOTS = 4;
// The slot index is at once the click's argument and the position in both Boons and _boonButtons.
// It equals the number of boons the engine offers in a tutorial boon round.
constexpr int BOON_SLOTS = 3;
// Buttons are created in this order and named after the enum members. BuildScreen dereferences the
// name lookup without a test, so a type added here needs an entry in its enum table.
constexpr ReactionType REACTIONS[] = {ReactionType::Yd,    ReactionType::Lfg, ReactionType::Ha,
                                      ReactionType::Devil, ReactionType::Cry, ReactionType::Swear};

GameObject& Child(GameObject& parent, const std::string& name) {
    return GameObject::Create(name, &parent, true);
}

engine::Text& AddText(GameObject& parent, const std::string& name, const std::string& text = "") {
    auto& widget = Child(parent, name).AddComponent<engine::Text>();
    widget.SetText(text);
    return widget;
}

engine::Image& AddImage(GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<engine::Image>();
}

engine::Button& AddButton(GameObject& parent, const std::string& name) {
    auto& object = Child(parent, name);
    auto& graphic = object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    // The image sits on the button's own object, so whoever holds the button can reach graphic,
    // label and further children through gameObject().
    button.SetTargetGraphic(&graphic);
    return button;
}

engine::Button& AddLabelledButton(GameObject& parent, const std::string& name, const std::string& label) {
    engine::Button& button = AddButton(parent, name);
    AddText(button.gameObject(), "Label", label);
    return button;
}

// The widgets of an alien's info panel; the combat screen's have type icons, a turn arrow, a
// spot for the damage numbers and a detail button.
void AddInfoPanel(GameObject& parent, const std::string& name, bool full) {
    auto& panel = Child(parent, name);
    AddText(panel, "PlayerName");
    AddText(panel, "AlienName");
    AddText(panel, "Health");
    AddText(panel, "MaxHealth");
    AddImage(panel, "HpBar");
    // The boons panel's two small panels stop here; InfoPanelOf then finds no type icons, arrow or
    // damage spot and leaves those fields unset.
    if (!full) return;
    auto& types = Child(panel, "Types");
    // The icons all share one name, so a lookup by name could not tell them apart; InfoPanelOf
    // walks them by child index instead.
    for (int i = 0; i < TYPE_SLOTS; ++i) AddImage(types, "Type");
    // Switches off the image and not its object, so showing the arrow later means enabling the
    // image again.
    AddImage(panel, "TurnArrow").SetEnabled(false);
    Child(panel, "Damage");
    AddButton(panel, "DetailButton");
}

// Serves both the full and the short panel: it uses the Try lookups throughout, so a widget that a
// panel lacks leaves its field empty instead of stopping the build.
PlayerAlienInfoPanel InfoPanelOf(GameObject& panel) {
    PlayerAlienInfoPanel info;
    info._playerNameField = UI::TryFind<engine::Text>(panel, "PlayerName");
    info._alienNameField = UI::TryFind<engine::Text>(panel, "AlienName");
    info._currentAlienHealthField = UI::TryFind<engine::Text>(panel, "Health");
    info._maxAlienHealthField = UI::TryFind<engine::Text>(panel, "MaxHealth");
    info._hpBar = UI::TryFind<engine::Image>(panel, "HpBar");
    info._turnArrowIcon = UI::TryFind<engine::Image>(panel, "TurnArrow");
    if (GameObject* types = UI::TryFindObject(panel, "Types")) {
        // Child order becomes icon order: a full panel gives four entries, index 0 being the first
        // icon added.
        for (int i = 0; i < types->childCount(); ++i) {
            if (auto* icon = types->GetChild(i).GetComponent<engine::Image>())
                info._alienTypeIcons.emplace_back(icon);
        }
    }
    // Template name and spawn position are set together or not at all, so a panel without a damage
    // spot names no floating text either.
    if (GameObject* damage = UI::TryFindObject(panel, "Damage")) {
        info._floatingTextTemplate = FloatingText::TEMPLATE_NAME;
        info._floatingTextSpawnPosition = damage;
    }
    return info;
}

// Adds the parts for two users: the engine switches the button, Protector and Arrow, while the
// visuals fill in Name and TypeIcon. Defence is built without a type icon.
void AddActionButton(GameObject& panel, const std::string& name, bool typeIcon) {
    auto& button = AddButton(panel, name).gameObject();
    AddText(button, "Name");
    if (typeIcon) AddImage(button, "TypeIcon");
    AddImage(button, "Protector");
    AddImage(button, "Arrow");
}

CombatEngine::ActionButton EngineButtonOf(GameObject& button) {
    CombatEngine::ActionButton wired;
    wired.Button = button.GetComponent<engine::Button>();
    wired.Protector = UI::TryFind<engine::Image>(button, "Protector");
    wired.Arrow = UI::TryFind<engine::Image>(button, "Arrow");
    return wired;
}

// The unqualified ActionButton is the visuals' struct of label fields, not
// CombatEngine::ActionButton, which EngineButtonOf fills from the same object.
ActionButton LabelsOf(GameObject& button) {
    ActionButton labels;
    labels._actionNameField = UI::TryFind<engine::Text>(button, "Name");
    labels._actionTypeIcon = UI::TryFind<engine::Image>(button, "TypeIcon");
    return labels;
}

// Builder for SCREEN_TEMPLATE, run when the template is instantiated. It wires what needs nothing
// outside the screen; links to the engine and the visuals wait for Build, since those components
// do not exist yet.
GameObject& BuildScreen(GameObject& holder) {
    auto& root = GameObject::Create(CombatScenes::SCREEN_TEMPLATE, &holder, true);
    AddInfoPanel(root, "MyInfoPanel", true);
    AddInfoPanel(root, "EnemyInfoPanel", true);
    AddLabelledButton(root, "SurrenderButton", CombatScenes::SURRENDER_LABEL);

    auto& combat = Child(root, "CombatPanel");
    auto& actions = Child(combat, "ActionsPanel");
    AddActionButton(actions, "AttackOne", true);
    AddActionButton(actions, "AttackTwo", true);
    AddActionButton(actions, "AttackSpecial", true);
    AddActionButton(actions, "Defense", false);
    AddText(actions, "Timer");
    // Inactive from the start, yet Build finds this panel by path afterwards, so the name lookup
    // must reach inactive objects.
    actions.SetActive(false);
    auto& waiting = Child(combat, "WaitingForEnemyPanel");
    AddText(waiting, "Heading");
    AddText(waiting, "Timer");
    waiting.SetActive(false);

    // The boons panel: wired here, since all it needs is its own.
    auto& boons = Child(root, "BoonsPanel");
    auto& panel = boons.AddComponent<BoonsPanelController>();
    // The click handlers capture this Ref and test it, so a click that arrives after the panel is
    // gone does nothing; a plain reference would dangle.
    engine::Ref<BoonsPanelController> boonsRef(panel);
    for (int i = 0; i < BOON_SLOTS; ++i) {
        engine::Button& button = AddButton(boons, "Slot" + std::to_string(i));
        // The index is captured by value, so each slot keeps its own number: Slot2 always passes
        // 2, although the loop variable has moved on by the time of a click.
        button.onClick.Subscribe([boonsRef, i] {
            if (boonsRef) boonsRef->OnClick_SetSelectedBoon(i);
        });
        BoonInfo info;
        info._icon = &AddImage(button.gameObject(), "Icon");
        info._description = &AddText(button.gameObject(), "Title");
        panel._boonsPanel.Boons.push_back(info);
        panel._boonButtons.emplace_back(&button);
    }
    engine::Button& confirm = AddLabelledButton(boons, "Confirm", CombatScenes::CONFIRM_LABEL);
    confirm.onClick.Subscribe([boonsRef] {
        // The confirmation returns a task; a click handler cannot wait for it, so the result is
        // dropped on purpose.
        if (boonsRef) (void)boonsRef->OnClick_ConfirmBoon();
    });
    panel._confirmBtn = &confirm;
    panel._turnTimeField = &AddText(boons, "Time");
    AddInfoPanel(boons, "MyPanel", false);
    AddInfoPanel(boons, "EnemyPanel", false);
    // Dereferenced without a test, which relies on the two AddInfoPanel calls just above using
    // exactly these names.
    panel._myInfoPanel = InfoPanelOf(*UI::TryFindObject(boons, "MyPanel"));
    panel._enemyInfoPanel = InfoPanelOf(*UI::TryFindObject(boons, "EnemyPanel"));
    panel._myAlienImage = &AddImage(boons, "MyAlien");
    panel._enemyAlienImage = &AddImage(boons, "EnemyAlien");
    panel._mySelectedBoonsContent = &Child(boons, "MyBoons");
    panel._enemySelectedBoonsContent = &Child(boons, "EnemyBoons");
    panel._myStats = &PlayerDetail::BuildStats(boons, "MyStats");
    panel._enemyStats = &PlayerDetail::BuildStats(boons, "EnemyStats");
    // One try covers both loads: if the alien sprites throw, the boon icons are not loaded either.
    // The panel is still built, with a warning in the log in place of the pictures.
    try {
        panel._alienSprites = SpriteStorage::Load(CombatScenes::ALIEN_SPRITES_ASSET);
        panel._boonTypeIconStorage = BoonTypeIconStorage::Load();
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[CombatScenes] boons panel pictures: ") + error.what());
    }
    boons.SetActive(false);

    auto& warning = Child(root, "AFKWarning");
    warning.AddComponent<engine::Text>().SetText("YOU WERE IDLE");
    warning.SetActive(false);

    auto& reactions = Child(root, "Reactions");
    auto& ui = reactions.AddComponent<UIReactions>();
    engine::Ref<UIReactions> reactionsRef(ui);
    for (const ReactionType type : REACTIONS) {
        AddButton(reactions, std::string(*platform::json::MemberName(type)))
            .onClick.Subscribe([reactionsRef, type] {
                if (reactionsRef) reactionsRef->SendReaction(type);
            });
    }
    ui._yourTransform = &Child(reactions, "YourAnchor");
    ui._enemyTransform = &Child(reactions, "EnemyAnchor");
    ui._yourScale = CombatScenes::YOUR_REACTION_SCALE;
    ui._enemyScale = CombatScenes::ENEMY_REACTION_SCALE;
    ui._floatingImageTemplate = FloatingImage::TEMPLATE_NAME;
    // Has its own try, so missing reaction pictures and missing boon pictures do not affect each
    // other.
    try {
        ui._reactionSprites = SpriteStorage::Load(CombatScenes::REACTION_SPRITES_ASSET);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[CombatScenes] reaction pictures: ") + error.what());
    }
    return root;
}

// A popup of type T still open under the spawn point (one that is closing does not count).
template <class T>
bool IsOpen(GameObject& spawn) {
    // Looks at direct children of the spawn point alone, which is where OpenUnder puts its popups.
    for (int i = 0; i < spawn.childCount(); ++i) {
        GameObject& child = spawn.GetChild(i);
        if (!child.IsDestroyRequested() && child.GetComponent<T>()) return true;
    }
    return false;
}

// A popup from a template under the canvas's spawn point, unless one of its kind is open: a
// second press must not stack a second confirmation (and a second surrender request).
void OpenUnder(engine::Ref<GameObject> spawn, const char* templateName, bool enemyDetail, bool detail) {
    // The handlers hold the spawn point as a Ref, so this covers both a canvas that has gone and
    // one that never had a Spawn object.
    if (!spawn) return;
    // The test is by kind, not by player: while the detail of one alien is open, the button for
    // the other opens nothing until it is closed.
    if (detail ? IsOpen<PlayerDetail>(*spawn) : IsOpen<ConfirmSurrender>(*spawn)) return;
    GameObject* popup = engine::Templates::Instantiate(templateName, spawn.Get());
    // A surrender confirmation needs no further set-up, so enemyDetail has no meaning for it. A
    // detail popup still has to be told whose alien to show.
    if (!popup || !detail) return;
    if (auto* player = popup->GetComponent<PlayerDetail>()) player->Init(enemyDetail);
}

}  // namespace

void CombatScenes::RegisterTemplates() {
    SurrenderPopup::RegisterTemplate();
    FloatingText::RegisterTemplate();
    FloatingImage::RegisterTemplate();
    ConfirmSurrender::RegisterTemplate();
    PlayerDetail::RegisterTemplate();
    BoonsPanelController::RegisterTemplates();
    TutorialTemplates::Register();
    AttackEffectTemplates::Register();
    // Registers the builder function and builds nothing yet; the screen comes into being when
    // Build instantiates the name.
    engine::Templates::Register(SCREEN_TEMPLATE, BuildScreen);
}

void CombatScenes::BuildCombatScene() { Build(false); }

void CombatScenes::BuildTutorialCombatScene() { Build(true); }

// Works in a fixed order: canvas and screen, the inactive main object, its components with their
// fields, the HUD clicks, and activation last. Most links run from the main object's components to
// the screen's widgets; the boons panel is the one that gets a link back, to the engine.
void CombatScenes::Build(bool tutorialScene) {
    GameObject* canvas = engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);
    // Without a canvas the screen is not tried, so the single check below covers both. Failure is
    // only logged; the caller gets no result to test.
    GameObject* screen = canvas ? engine::Templates::Instantiate(SCREEN_TEMPLATE, canvas) : nullptr;
    if (!canvas || !screen) {
        engine::Debug::LogError("[CombatScenes] the combat templates are not registered");
        return;
    }
    screen->SetAsFirstSibling();  // below the popups
    engine::Ref<GameObject> spawn(UI::TryFindObject(*canvas, "Spawn"));

    // Inactive until every field is set: the components wake with their set-up in place.
    auto& main = GameObject::Create(MAIN_OBJECT);
    main.SetActive(false);
    auto& background = Child(main, "Background").AddComponent<engine::SpriteRenderer>();
    auto& challenger = Child(main, "ChallengerAlien").AddComponent<engine::SpriteRenderer>();
    auto& opponent = Child(main, "OpponentAlien").AddComponent<engine::SpriteRenderer>();

    // Must be on the same object as the engine and the scene manager: CombatSceneExit::Leave looks
    // for it on its caller's object, and its guard against leaving twice works only if they share
    // it.
    main.AddComponent<CombatSceneExit>().SetTutorialScene(tutorialScene);
    auto& animations = main.AddComponent<AnimationController>();
    // The same two renderers also go to the visuals below, so both components act on one pair of
    // sprites. Replacing a renderer means changing both places.
    animations.SetRenderers(&challenger, &opponent);
    // Missing animation data costs a warning, not the scene: the build goes on with the controller
    // as it is.
    try {
        animations.LoadDesignerData();
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[CombatScenes] attack animations: ") + error.what());
    }

    auto& visuals = main.AddComponent<CombatVisualsController>();
    visuals._background = &background;
    visuals._openUniverseSprite = OPEN_UNIVERSE_BACKGROUND;
    visuals._battleArenaSprite = BATTLE_ARENA_BACKGROUND;
    visuals._challengerAlienSprite = &challenger;
    visuals._opponentAlienSprite = &opponent;
    // FindObject returns a reference, so this part is required; the TryFindObject calls further
    // down return pointers and leave a field null when the part is missing.
    GameObject& myPanel = UI::FindObject(*screen, "MyInfoPanel");
    GameObject& enemyPanel = UI::FindObject(*screen, "EnemyInfoPanel");
    visuals._myInfoPanel = InfoPanelOf(myPanel);
    visuals._enemyInfoPanel = InfoPanelOf(enemyPanel);
    GameObject& actions = UI::FindObject(*screen, "CombatPanel/ActionsPanel");
    // Looked up relative to the actions panel, the names must match those given to AddActionButton
    // in BuildScreen.
    visuals._challengerActionsPanel._attackOneAction = LabelsOf(UI::FindObject(actions, "AttackOne"));
    visuals._challengerActionsPanel._attackTwoAction = LabelsOf(UI::FindObject(actions, "AttackTwo"));
    visuals._challengerActionsPanel._specialAction = LabelsOf(UI::FindObject(actions, "AttackSpecial"));
    visuals._challengerActionsPanel._defenseAction = LabelsOf(UI::FindObject(actions, "Defense"));
    visuals._combatPanel = UI::TryFindObject(*screen, "CombatPanel");
    visuals._actionsPanel = &actions;
    visuals._waitingForEnemyPanel = UI::TryFindObject(*screen, "CombatPanel/WaitingForEnemyPanel");
    visuals._boonsPanel = UI::TryFindObject(*screen, "BoonsPanel");
    visuals._actionsTimerField = UI::TryFind<engine::Text>(actions, "Timer");
    visuals._waitingForEnemyTimerField =
        UI::TryFind<engine::Text>(*screen, "CombatPanel/WaitingForEnemyPanel/Timer");
    visuals._waitingForEnemyTextField =
        UI::TryFind<engine::Text>(*screen, "CombatPanel/WaitingForEnemyPanel/Heading");
    visuals._surrenderPopup = SurrenderPopup::TEMPLATE_NAME;
    // Gives the visuals the same spawn point that the HUD buttons use for their popups.
    visuals._spawnTransform = spawn;
    visuals._animationController = &animations;
    visuals._tutorialScene = tutorialScene;
    // The two loads share a try: if the alien sprites fail, the attack type icons are skipped as
    // well, and the scene is still built.
    try {
        visuals._alienSprites = SpriteStorage::Load(ALIEN_SPRITES_ASSET);
        visuals._attackTypeIconStorage = AttackTypeIconStorage::Load();
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[CombatScenes] alien pictures: ") + error.what());
    }

    auto& combat = main.AddComponent<CombatEngine>();
    // Position decides which of the engine's clicks a button gets: first, second, special,
    // defence. Swapping two arguments would make a button play the other's action while its label
    // stayed the same.
    combat.SetActionButtons(EngineButtonOf(UI::FindObject(actions, "AttackOne")),
                            EngineButtonOf(UI::FindObject(actions, "AttackTwo")),
                            EngineButtonOf(UI::FindObject(actions, "AttackSpecial")),
                            EngineButtonOf(UI::FindObject(actions, "Defense")));
    combat.SetAnimationController(&animations);
    combat.SetAFKWarning(UI::TryFindObject(*screen, "AFKWarning"));
    // Can only be set here, since the panel was wired inside the screen template before the engine
    // existed.
    if (auto* boons = UI::TryFind<BoonsPanelController>(*screen, "BoonsPanel"))
        boons->_combatEngine = &combat;

    // The manager finds the visuals and the engine with GetComponent when it starts, so both have
    // to be on this object before activation. Its flag must be set by then too, because start-up
    // reads it first to choose the record.
    main.AddComponent<CombatSceneManager>().SetTutorialScene(tutorialScene);

    // The HUD's buttons open their popups over the scene. The tutorial match is local: there
    // is no match on the server to surrender.
    engine::Button& surrender = UI::Find<engine::Button>(*screen, "SurrenderButton");
    surrender.onClick.Subscribe([spawn] { OpenUnder(spawn, ConfirmSurrender::TEMPLATE_NAME, false, false); });
    surrender.gameObject().SetActive(!tutorialScene);
    // The last two arguments choose the popup: the final true asks for a detail popup, and the one
    // before it says whether it shows the enemy. This is the local player's panel, so it passes
    // false.
    UI::Find<engine::Button>(myPanel, "DetailButton").onClick.Subscribe([spawn] {
        OpenUnder(spawn, PlayerDetail::TEMPLATE_NAME, false, true);
    });
    UI::Find<engine::Button>(enemyPanel, "DetailButton").onClick.Subscribe([spawn] {
        OpenUnder(spawn, PlayerDetail::TEMPLATE_NAME, true, true);
    });

    // Sets the scene going: the manager's Start can now run and leads to StartCombat. Wiring added
    // after this line could come too late for the components' wake-up.
    main.SetActive(true);
}

}  // namespace vxc
