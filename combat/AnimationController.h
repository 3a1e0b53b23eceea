#pragma once
// AnimationController: plays one action of a match (an attack, or the local player's defence)
// on the two alien sprites of the combat scene. In its names "challenger" is the local player's
// alien and "opponent" the other one, whichever side of the match record the player holds; the
// record's own sides appear only in the two defence flags and in GetAttackType.
//
// PlayAnimation, in order, each step waited for: reset the pictures; find the acting species'
// table and the attack's entry (none: nothing plays); "defense" plays only the local alien's
// shield; else the attack's alternative picture on the attacker (both images set), the shield
// of the attacker's table on a defender that defended, a shake of the attacker, the attack's
// effect, the element overlay of the attack's type (none for Physical), then a shake and a
// flicker of the target and the reset.
//
// StartAnimation runs PlayAnimation on this controller and hands back its handle (running
// until the action has played). StopAnimations ends every action playing: the effects alive are
// destroyed, the renderers' tweens killed without their callbacks, and both aliens put back at
// the places they had when set up, with their pictures and colours reset. A missing renderer, a
// missing table, entry or shield entry, an attack data without steps or of type None play
// nothing (or what remains). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/AnimationFactory.h"
#include "core/assets/AlienAttackAnimations.h"
#include "core/assets/AttackData.h"
#include "core/assets/DesignerTable.h"
#include "core/assets/Sprite.h"
#include "core/common/AttackType.h"
#include "core/match/MatchData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/SpriteRenderer.h"

namespace vxc {

class AnimationController : public engine::Component {
public:
    static constexpr char ATTACK_NAME_FIRST[] = "first";
    static constexpr char ATTACK_NAME_SECOND[] = "second";
    static constexpr char ATTACK_NAME_SPECIAL[] = "special";
    static constexpr char ATTACK_NAME_DEFENSE[] = "defense";
    // The element overlays (asset "AttackTypeAnimations": {"TypeAnimations": [...]}).
    static constexpr char TYPE_ANIMATIONS_ASSET[] = "AttackTypeAnimations";

    static constexpr float SHAKE_DISTANCE = 0.5f;
    static constexpr float SHAKE_STEP_SECONDS = 0.1f;
    static constexpr double FLICKER_DELAY_SECONDS = 0.1;
    static constexpr float FLICKER_STEP_SECONDS = 0.1f;
    static constexpr int FLICKER_LOOPS = 4;

    // Designer set-up: the two renderers (their current local places are where a stopped
    // action puts them back), the species tables and the element overlays.
    void SetRenderers(engine::SpriteRenderer* challengerAnimation, engine::SpriteRenderer* opponentAnimation);
    void SetAnimations(std::vector<AlienAttackAnimations> animations) { _animations = std::move(animations); }
    void SetTypeAnimations(DesignerTable<AttackType, AttackData> typeAnimations) {
        _typeAnimations = std::move(typeAnimations);
    }
    // Both tables from the shipped assets; throws AssetError when one cannot be read.
    void LoadDesignerData();

    // alienName: the acting alien's species as the match record names it; attackName: one of
    // the four names above; isChallengerAttacking: the local player's alien acts; the defence
    // flags: whether the record's challenger side and opponent side defended in this turn.
    virtual engine::Routine PlayAnimation(std::string alienName, std::string attackName,
                                          bool isChallengerAttacking, bool challengerHadDefense,
                                          bool opponentHadDefense, std::shared_ptr<MatchData> matchData);
    engine::RoutineHandle StartAnimation(std::string alienName, std::string attackName,
                                         bool isChallengerAttacking, bool challengerHadDefense,
                                         bool opponentHadDefense, std::shared_ptr<MatchData> matchData);
    virtual void StopAnimations();

    void SetUpBaseSprites(std::optional<Sprite> challengerSprite, std::optional<Sprite> opponentSprite);
    // The base pictures back (where set), both colours opaque white.
    void ResetAnimation();

    engine::Routine ShakeAnimation(engine::Ref<engine::SpriteRenderer> renderer);
    engine::Routine FlickerAnimation(engine::Ref<engine::SpriteRenderer> renderer);
    engine::Routine PlayPostAttackAnimation(engine::Ref<engine::SpriteRenderer> renderer);
    engine::Routine PlayAttackAnimation(AttackData attackData, bool attack);
    engine::Routine PlayAttackTypeAnimation(std::string alienName, std::string attackName, bool attack,
                                            std::shared_ptr<MatchData> matchData);

    const AlienAttackAnimations* GetAlienAnimations(const std::string& alienName) const;
    static AttackType GetAttackType(const std::string& alienName, const std::string& attackName,
                                    const MatchData& matchData);
    static bool DoIHaveDefense(const MatchData& matchData, bool challengerHadDefense,
                               bool opponentHadDefense);
    static bool DoesEnemyHaveDefense(const MatchData& matchData, bool challengerHadDefense,
                                     bool opponentHadDefense);

    engine::SpriteRenderer* ChallengerRenderer() const { return _challengerAnimation.Get(); }
    engine::SpriteRenderer* OpponentRenderer() const { return _opponentAnimation.Get(); }

private:
    engine::Ref<engine::SpriteRenderer> _challengerAnimation;
    engine::Ref<engine::SpriteRenderer> _opponentAnimation;
    std::optional<Sprite> _challengerBaseSprite;
    std::optional<Sprite> _opponentBaseSprite;
    DesignerTable<AttackType, AttackData> _typeAnimations;
    std::vector<AlienAttackAnimations> _animations;
    AnimationFactory _factory;
    engine::Vector3 _challengerHome;
    engine::Vector3 _opponentHome;
};

}  // namespace vxc
