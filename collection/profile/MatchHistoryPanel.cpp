/*
 * Registers the builders for a match row and for a day's block of rows. Each builder creates an
 * active root under the given holder, adds the component and stores its child widgets in the
 * component's private references, so that code using the row reaches them through getters and not
 * by name.
 */
#include "collection/profile/MatchHistoryPanel.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

void MatchField::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& field = root.AddComponent<MatchField>();
        field._yourName = &ScreenTemplates::AddText(root, "YourName");
        field._enemyName = &ScreenTemplates::AddText(root, "EnemyName");
        field._yourAlienImage = &ScreenTemplates::AddImage(root, "YourAlienImage");
        field._enemyAlienImage = &ScreenTemplates::AddImage(root, "EnemyAlienImage");
        field._dateTime = &ScreenTemplates::AddText(root, "DateTime");
        field._matchResult = &ScreenTemplates::AddText(root, "MatchResult");
        return root;
    });
}

void DayMatchHistory::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& day = root.AddComponent<DayMatchHistory>();
        // Rows go under this child, apart from anything else placed in the day's block.
        day._matchSpawnTransform = &engine::GameObject::Create("Matches", &root, true);
        return root;
    });
}

}  // namespace vxc
