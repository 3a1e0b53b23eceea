/*
 * Formats one leaderboard row and registers two templates that build it. Both templates create the
 * same component and differ in name and points suffix, so a screen picks its suffix by the
 * template it spawns. A row must be built by its template before Init has labels, colours and a
 * suffix to work with.
 */
#include "collection/leaderboard/LeaderboardPosition.h"

#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace vxc {

// Ranks without an entry in the colour map, 0 included, take the default colour. In the arena
// template, rank 2 with a score of 1500 reads "#2" in silver and "1500 BAP".
void LeaderboardPosition::Init(int rank, const std::string& name, int score) {
    auto color = _positionColors.find(rank);
    const engine::Color& shown = color != _positionColors.end() ? color->second : _defaultColor;
    if (_playerPosition) {
        _playerPosition->SetText("<color=#" + CollectionUi::Rgb(shown) + ">#" + std::to_string(rank) +
                                 "</color>");
    }
    // A name is the player's own text: its label applies no tags (see the template).
    if (_playerName) _playerName->SetText(name);
    if (_playerScore) _playerScore->SetText(std::to_string(score) + _pointsSuffix);
}

void LeaderboardPosition::RegisterTemplates() {
    for (auto [name, suffix] : {std::pair{TEMPLATE_NAME, " PTS"}, std::pair{ARENA_TEMPLATE_NAME, " BAP"}}) {
        std::string templateName = name;
        std::string pointsSuffix = suffix;
        // The builder runs after this loop has moved on, so it captures its own copies of both
        // strings.
        engine::Templates::Register(
            templateName, [templateName, pointsSuffix](engine::GameObject& holder) -> engine::GameObject& {
                auto& root = engine::GameObject::Create(templateName, &holder, true);
                // The height equals LeaderboardScreenBase::ROW_STEP, so consecutive rows touch
                // without overlapping; change the two together.
                root.rectTransform()->SetSizeDelta({600.0f, 75.0f});
                auto& row = root.AddComponent<LeaderboardPosition>();
                row._playerPosition = &ScreenTemplates::AddText(root, "PlayerPosition");
                row._playerName = &ScreenTemplates::AddText(root, "PlayerName");
                // Names come from the server: shown as typed, tags and all.
                row._playerName->SetRichText(false);
                row._playerScore = &ScreenTemplates::AddText(root, "PlayerScore");
                row._pointsSuffix = pointsSuffix;
                // Gold, silver and bronze for the first three.
                row._positionColors = {{1, {1.0f, 0.84f, 0.0f, 1.0f}},
                                       {2, {0.75f, 0.75f, 0.75f, 1.0f}},
                                       {3, {0.8f, 0.5f, 0.2f, 1.0f}}};
                return root;
            });
    }
}

}  // namespace vxc
