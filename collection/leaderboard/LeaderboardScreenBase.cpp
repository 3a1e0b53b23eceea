/*
 * Loads a ranked list page by page and stacks its rows downwards in a growing container. Start
 * records the empty layout, Init restores it and fetches the first page, and GetNextPage appends
 * further ones. Derived screens provide the fetch and the stored record. The spawn position and
 * the container height move together with each object placed, and a generation counter keeps
 * replies to an earlier load from being laid out after a reload.
 */
#include "collection/leaderboard/LeaderboardScreenBase.h"

#include "collection/common/CollectionUi.h"
#include "collection/leaderboard/LeaderboardPosition.h"
#include "core/assets/VXCSettings.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

constexpr char HTTP[] = "http://";
constexpr char HTTPS[] = "https://";

// Searching resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop. The searched text must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

void LeaderboardScreenBase::Start() {
    // The defaults have to be taken before Init, which resets the list to them on every load.
    _defaultSpawnPosition = _spawnPosition.y;
    engine::RectTransform* rows = _spawnTransform ? _spawnTransform->rectTransform() : nullptr;
    _defaultSpawnTransformSizeDelta = rows ? rows->sizeDelta().y : 0.0f;
    Init();
}

std::optional<int> LeaderboardScreenBase::ParseRank(const std::string& text) {
    long long value = 0;
    // The value is parsed wide and then checked, so 2147483648 gives no rank instead of wrapping
    // to a negative one.
    if (!CollectionUi::ParseWholeNumber(text, value) || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

engine::Task<void> LeaderboardScreenBase::Init() {
    // Each load takes a new number. If a second Init starts while the first still waits, the first
    // finds 2 where it holds 1 and stops without adding rows.
    const int generation = ++_generation;
    _spawnPosition.y = _defaultSpawnPosition;
    if (_spawnTransform) {
        // A reload lays the list out anew, not below what is there.
        CollectionUi::DestroyChildren(*_spawnTransform);
        if (engine::RectTransform* rows = _spawnTransform->rectTransform()) {
            rows->SetSizeDelta({rows->sizeDelta().x, _defaultSpawnTransformSizeDelta});
        }
    }
    engine::Task<bool> fetch = FetchLeaderboardData(0, FIRST_PAGE_SIZE, "");
    bool fetched = co_await fetch.BoundTo(Lifetime());
    if (!fetched || generation != _generation) co_return;
    if (std::shared_ptr<LeaderboardData> data = GetLeaderboardData()) InitializeLeaderboard(*data);
}

void LeaderboardScreenBase::InitializeLeaderboard(const LeaderboardData& data) {
    LoadLeaderboardPositions(data);
    if (!_myStatsText) return;
    std::string rank = data.Rank ? std::to_string(*data.Rank) : POSITION_UNRANKED;
    std::string score = data.Score ? std::to_string(*data.Score) : "";
    // With rank 12 and score 3400 on the global board this reads "MY POSITION: #12   3400 PTS",
    // the rank part in colour.
    _myStatsText->SetText(std::string(MY_POSITION_PREFIX) + "<color=#" +
                          CollectionUi::Rgb(_currentPositionColor) + ">#" + rank + "</color>   " + score +
                          GetPointsSuffix());
}

// Returns null if the template cannot be made, before anything moves, so a failure leaves no gap.
// From a start at 0, the first 75-high row sits at 0, the second at -75, and the container has
// then grown by 150.
engine::GameObject* LeaderboardScreenBase::SpawnAtNextPlace(const std::string& templateName, float step) {
    engine::GameObject* object = engine::Templates::Instantiate(templateName, _spawnTransform.Get());
    if (!object) return nullptr;
    if (engine::RectTransform* rect = object->rectTransform()) {
        engine::Vector2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x + _spawnPosition.x, at.y + _spawnPosition.y});
    }
    _spawnPosition.y -= step;
    if (engine::RectTransform* rows = _spawnTransform ? _spawnTransform->rectTransform() : nullptr) {
        rows->SetSizeDelta({rows->sizeDelta().x, rows->sizeDelta().y + step});
    }
    return object;
}

void LeaderboardScreenBase::LoadLeaderboardPositions(const LeaderboardData& data) {
    for (const LeaderboardResult& result : data.Paginator.Results) {
        // Called before the row is placed, so whatever an override spawns for this rank lies above
        // that row.
        SpawnRewards(result.Rank);
        engine::GameObject* object = SpawnAtNextPlace(_leaderboardPositionTemplate, ROW_STEP);
        if (auto* row = object ? object->GetComponent<LeaderboardPosition>() : nullptr) {
            // A rank that is not a whole number becomes 0, and the row is still shown.
            row->Init(ParseRank(result.Rank).value_or(0), result.Name, result.Points);
        }
    }
    if (_getNextPageButton) {
        _getNextPageButton->gameObject().SetActive(data.Paginator.Next && !data.Paginator.Next->empty());
    }
}

std::string LeaderboardScreenBase::NextLink(const std::string& next) const {
    std::string link = next;
    bool secureServer = false;
    try {
        secureServer = VXCSettings::Load().GetCurrentAPIEndpoint().starts_with(HTTPS);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[LeaderboardScreenBase] GetNextPage: ") + error.what());
    }
    if (secureServer) ReplaceAll(link, HTTP, HTTPS);
    return link;
}

engine::Task<void> LeaderboardScreenBase::GetNextPage() {
    std::shared_ptr<LeaderboardData> data = GetLeaderboardData();
    if (!data || !data->Paginator.Next || data->Paginator.Next->empty()) co_return;
    // Disabled while the request runs, so a second tap cannot append the same page twice.
    if (_getNextPageButton) _getNextPageButton->SetInteractable(false);
    const int generation = _generation;
    engine::Task<bool> fetch = FetchLeaderboardData(data->Paginator.Current + 1, data->Paginator.PageSize,
                                                    NextLink(*data->Paginator.Next));
    bool fetched = co_await fetch.BoundTo(Lifetime());
    // A failed page leaves the record of the page already shown: nothing new to lay out.
    if (fetched && generation == _generation) {
        if (std::shared_ptr<LeaderboardData> page = GetLeaderboardData()) LoadLeaderboardPositions(*page);
    }
    // Runs after a failure too, so the player can try the same page again.
    if (_getNextPageButton) _getNextPageButton->SetInteractable(true);
}

void LeaderboardScreenBase::BuildBase(engine::GameObject& root, const std::string& rowTemplate) {
    _leaderboardPositionTemplate = rowTemplate;
    _myStatsText = &ScreenTemplates::AddText(root, "MyStatsText");
    auto& rows = engine::GameObject::Create("Rows", &root, true);
    // The height starts at zero because SpawnAtNextPlace adds each step to it.
    rows.rectTransform()->SetSizeDelta({600.0f, 0.0f});
    _spawnTransform = &rows;
    engine::Ref<LeaderboardScreenBase> target(this);
    _getNextPageButton = &ScreenTemplates::AddButton(root, "NextPageButton", "NEXT PAGE", [target] {
        if (target) target->GetNextPage();
    });
    // Stays hidden until a loaded page names a next one.
    _getNextPageButton->gameObject().SetActive(false);
}

}  // namespace vxc
