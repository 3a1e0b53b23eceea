#pragma once
// SkillTreeScreen: an owned alien's skill tree, two columns of nodes joined by pipes, with the
// alien's unspent skill points. Init(alien) covers the screen with its loading overlay and asks
// the server for the tree; once it arrives the columns are rebuilt (the first branch on the left,
// the second on the right), and 0.1 s later the scroll content takes its template height plus the
// taller column and the overlay goes. A tapped buy button posts the purchase (the tree stops
// listening to taps until it is loaded again), refetches the aliens and reloads the tree.
//
// A tree of fewer than two branches shows what it has (a lone root counts as available); a node
// whose parent is not in its branch shows as unavailable.
//
// CloseScreen raises OnClosed after the screen-closed event; GoToTransmute destroys the screen
// without either and opens the transmute screen of the same alien.
//
// Template "SkillTreeScreen": root "SkillTreeScreen" with "SkillPointsText", "AlienName",
// "AlienIcon", "BackButton", "TransmuteButton", "Content" (the scroll content, holding
// "TopLeftPipe", "TopRightPipe", "LeftBranch" and "RightBranch") and "BlackScreen". Nodes are
// named "Boon_<id>" and the pipes before them "Pipe_<id>".

#include <optional>
#include <string>
#include <vector>

#include "client/records/SkillTreeResponse.h"
#include "collection/skilltree/EnhanceBoonUI.h"
#include "collection/skilltree/TreePipe.h"
#include "core/records/OwnedAlien.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class SkillTreeScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "SkillTreeScreen";
    static constexpr char SKILL_POINTS_PREFIX[] = "AVAILABLE SP: ";
    static constexpr double LAYOUT_WAIT_SECONDS = 0.1;

    engine::Event<> OnClosed;

    engine::Task<void> Init(OwnedAlien alien);
    void CloseScreen() override;
    void GoToTransmute();

    const OwnedAlien& Alien() const { return _alien; }
    const std::optional<SkillTreeResponse>& Tree() const { return _skillTreeResponse; }
    std::vector<EnhanceBoonUI*> Boons() const;

    // Designer set-up.
    struct Widgets {
        engine::Text* spAmount = nullptr;
        engine::Text* alienName = nullptr;
        engine::Image* alienIcon = nullptr;
        TreePipe* topLeftFill = nullptr;
        TreePipe* topRightFill = nullptr;
        engine::GameObject* leftSpawnTransform = nullptr;
        engine::GameObject* rightSpawnTransform = nullptr;
        engine::GameObject* contentRect = nullptr;
        engine::GameObject* blackScreen = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetSpColor(engine::Color color) { _spColor = color; }
    void SetTemplates(std::string enhanceBoonTemplate, std::string treePipeTemplate);

    static void RegisterTemplate();

private:
    struct BoonSubscription {
        engine::Ref<EnhanceBoonUI> boon;
        std::optional<engine::SubscriptionId> id;
    };

    void OnGetSkillTreeSuccess(const SkillTreeResponse& response);
    engine::Routine BuildTree();
    void SetUpBranch(std::size_t branch, const SkillTreeBranch* otherBranch, TreePipe* topPipe,
                     engine::GameObject* column);
    engine::Task<void> OnSkillBought(std::string boonUid);
    void UnsubscribeBoons();
    void ResubscribeBoons();

    engine::Ref<engine::Text> _spAmount;
    engine::Color _spColor = EnhanceBoonUI::DEFAULT_SP_COLOR;
    engine::Ref<engine::Text> _alienName;
    engine::Ref<engine::Image> _alienIcon;
    engine::Ref<TreePipe> _topLeftFill;
    engine::Ref<TreePipe> _topRightFill;
    engine::Ref<engine::GameObject> _leftSpawnTransform;
    engine::Ref<engine::GameObject> _rightSpawnTransform;
    std::string _enhanceBoonTemplate = EnhanceBoonUI::TEMPLATE_NAME;
    std::string _treePipeTemplate = TreePipe::TEMPLATE_NAME;
    engine::Ref<engine::GameObject> _contentRect;
    std::optional<float> _templateContentHeight;
    std::optional<SkillTreeResponse> _skillTreeResponse;
    std::vector<BoonSubscription> _boons;
    engine::RoutineHandle _buildRoutine;
    OwnedAlien _alien;
    engine::Ref<engine::GameObject> _blackScreen;
};

}  // namespace vxc
