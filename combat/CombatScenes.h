#pragma once
// CombatScenes: the content of the two combat scenes and the templates it is made of.
//
// Each scene holds the plain canvas (popups under "Canvas/Spawn") with the combat screen
// (template "CombatScreen") below its popups, and the scene's main object "CombatScene" with
// the alien and background renderers and, in this order, CombatSceneExit, AnimationController,
// CombatVisualsController, CombatEngine and CombatSceneManager, whose start-up runs before the
// scene's first frame. The tutorial combat scene is the same with its exit, start-up and
// visuals set to the tutorial.
//
// Name paths of the combat screen, below "Canvas/CombatScreen":
//   MyInfoPanel, EnemyInfoPanel: PlayerName, AlienName, Health, MaxHealth, Types/Type[0..3],
//     HpBar, TurnArrow, Damage (where the damage numbers rise), DetailButton
//   SurrenderButton (opens "Canvas/Spawn/ConfirmSurrender"; hidden in the tutorial match, which
//     has no server match to give up)
//   CombatPanel/ActionsPanel: AttackOne, AttackTwo, AttackSpecial, Defense (each with Name,
//     TypeIcon except Defense, Protector, Arrow), Timer
//   CombatPanel/WaitingForEnemyPanel: Heading, Timer
//   BoonsPanel (shown in a boon round): Slot0..Slot2 (Icon, Title), Confirm, Time, MyPanel and
//     EnemyPanel (PlayerName, AlienName, Health, MaxHealth, HpBar), MyAlien, EnemyAlien,
//     MyBoons, EnemyBoons, MyStats and EnemyStats (the aliens' stats, PlayerDetail::BuildStats)
//   AFKWarning
//   Reactions: Yd, Lfg, Ha, Devil, Cry, Swear (the buttons), YourAnchor, EnemyAnchor
// World objects below "CombatScene": Background, ChallengerAlien, OpponentAlien.
//
// The surrender confirmation and the alien detail open one at a time: a press while one of them
// is open does nothing.

namespace vxc {

class CombatScenes final {
public:
    CombatScenes() = delete;

    static constexpr char COMBAT_SCENE[] = "CombatScene_Mobile";
    static constexpr char TUTORIAL_SCENE[] = "TutorialCombatScene_Mobile";
    static constexpr char SCREEN_TEMPLATE[] = "CombatScreen";
    static constexpr char MAIN_OBJECT[] = "CombatScene";
    static constexpr char OPEN_UNIVERSE_BACKGROUND[] = "background_open_universe";
    static constexpr char BATTLE_ARENA_BACKGROUND[] = "background_battle_arena";
    static constexpr char ALIEN_SPRITES_ASSET[] = "AlienIconStorage";
    static constexpr char REACTION_SPRITES_ASSET[] = "ReactionSprites";
    static constexpr float YOUR_REACTION_SCALE = 1.0f;
    static constexpr float ENEMY_REACTION_SCALE = 0.8f;
    static constexpr char SURRENDER_LABEL[] = "SURRENDER";
    static constexpr char CONFIRM_LABEL[] = "CONFIRM";

    // Registers the combat screen and every template the combat scenes instantiate (the result
    // popup, the floating numbers and pictures, the surrender confirmation, the alien detail,
    // the chosen-boon line, the tutorial overlays, the attack effects) with the current engine.
    static void RegisterTemplates();

    // Builds the live combat scene's content in the scene being loaded.
    static void BuildCombatScene();
    // Builds the tutorial combat scene's content in the scene being loaded.
    static void BuildTutorialCombatScene();

private:
    static void Build(bool tutorialScene);
};

}  // namespace vxc
