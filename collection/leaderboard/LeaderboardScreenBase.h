#pragma once
// LeaderboardScreenBase: a ranked list loaded page by page. When the screen starts it loads the
// first page and lays out one row per player (75 apart), with the player's own rank above;
// the next-page button, shown while the server names a next page, appends the next page below.
//
// Pages are laid out only when their fetch succeeded, and a reload clears what an earlier load
// laid out, so no row shows twice. The next link is followed only on the game server's host (the
// service refuses any other); on a secure game server its "http://" is read as "https://".
//
// Parts of the templates: "NextPageButton", "MyStatsText" and "Rows" (the rows and bands).

#include <memory>
#include <optional>
#include <string>

#include "core/gamedata/LeaderboardData.h"
#include "core/screens/BaseScreen.h"
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace vxc {

class LeaderboardScreenBase : public BaseScreen {
public:
    static constexpr char POSITION_UNRANKED[] = "UNRANKED";
    static constexpr char MY_POSITION_PREFIX[] = "MY POSITION: ";
    static constexpr float ROW_STEP = 75.0f;
    static constexpr float BAND_STEP = 100.0f;
    static constexpr int FIRST_PAGE_SIZE = 100;
    static constexpr engine::Color DEFAULT_CURRENT_POSITION_COLOR{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    // True when the page arrived (and was stored).
    virtual engine::Task<bool> FetchLeaderboardData(int page, int pageSize, std::string next) = 0;
    virtual std::shared_ptr<LeaderboardData> GetLeaderboardData() const = 0;
    virtual void SpawnRewards(const std::string& rank) = 0;
    virtual std::string GetPointsSuffix() const = 0;
    virtual engine::Task<void> Init();

    engine::Task<void> GetNextPage();

protected:
    void Start() override;
    // Makes an object of the template at the next place of the list and moves the place down.
    engine::GameObject* SpawnAtNextPlace(const std::string& templateName, float step);
    // Rank texts as whole numbers; none for any other text.
    static std::optional<int> ParseRank(const std::string& text);

    void BuildBase(engine::GameObject& root, const std::string& rowTemplate);

    engine::Ref<engine::Button> _getNextPageButton;
    std::string _leaderboardPositionTemplate;
    engine::Ref<engine::GameObject> _spawnTransform;
    engine::Ref<engine::Text> _myStatsText;
    engine::Color _currentPositionColor = DEFAULT_CURRENT_POSITION_COLOR;
    engine::Vector2 _spawnPosition{0.0f, 0.0f};
    float _defaultSpawnPosition = 0.0f;
    float _defaultSpawnTransformSizeDelta = 0.0f;

private:
    void InitializeLeaderboard(const LeaderboardData& data);
    void LoadLeaderboardPositions(const LeaderboardData& data);
    std::string NextLink(const std::string& next) const;

    int _generation = 0;
};

}  // namespace vxc
