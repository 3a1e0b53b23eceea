/*
 * Answers questions about the match in progress from the records LocalDataStorage holds, and turns
 * a match state into the screen a player belongs on. The readers go through the storage singleton
 * on each call, so a caller sees the records as they stand and gets null, false, zero or an empty
 * value when a link in that chain is missing. SideAlien and TimeVariables are coroutines that look
 * at the stored record first and ask APIManager only when it has no answer. SideAlien also writes
 * back, putting the alien it fetched on the live record for later calls.
 */
#include "menu/MatchFlow.h"

#include <algorithm>
#include <cctype>

#include "core/match/FwdStateConverter.h"
#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

std::shared_ptr<MatchData> MatchFlow::LiveMatch() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->FirestoreData) return nullptr;
    return storage->FirestoreData->GetMatchData();
}

bool MatchFlow::LocalSidePicked() {
    const auto live = LiveMatch();
    return live && live->AlreadyPicked();
}

std::string MatchFlow::MatchUid() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->CachedAPIData ? storage->CachedAPIData->MatchUid : std::string();
}

bool MatchFlow::BattleArenaMode() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->FirestoreData) return false;
    const auto& mode = storage->FirestoreData->GetBattleArenaModeData();
    return mode && mode->BattleArenaMode;
}

std::shared_ptr<BattleArenasData> MatchFlow::Arenas() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->GameData ? storage->GameData->GetBattleArenasData() : nullptr;
}

std::vector<OwnedAlien> MatchFlow::OwnedAliens() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData || !storage->PlayerData->GetAlienData()) return {};
    // The list is returned by value, so callers can filter or keep it without touching the stored
    // record.
    return storage->PlayerData->GetAlienData()->Aliens;
}

bool MatchFlow::IsEligible(const OwnedAlien& alien) {
    // Both fields are text and are compared exactly, so an empty value or "True" makes the alien
    // ineligible.
    return alien.IsHealthy == "true" && alien.InMatch == "false";
}

std::vector<OwnedAlien> MatchFlow::EligibleAliens() {
    std::vector<OwnedAlien> eligible;
    for (const OwnedAlien& alien : OwnedAliens())
        if (IsEligible(alien)) eligible.push_back(alien);
    return eligible;
}

int MatchFlow::MaxAliens() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData || !storage->PlayerData->GetAlienData()) return 0;
    return storage->PlayerData->GetAlienData()->MaxAliens;
}

std::string MatchFlow::FwdState(MatchState state) {
    std::string text = FwdStateConverter::WriteJson(state).get<std::string>();
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool MatchFlow::IsCombatState(MatchState state) {
    switch (state) {
        case MatchState::Opponent_Choose_Attack:
        case MatchState::Challenger_Choose_Attack:
        case MatchState::Opponent_Attack:
        case MatchState::Challenger_Attack:
        case MatchState::Choose_Boon:
            return true;
        default:
            return false;
    }
}

GameScreenType MatchFlow::PickStepScreen(const MatchData& match) {
    // In Challenger_Choose the challenger gets EquippingOne before picking and WaitingForOpponent
    // afterwards, while the opponent waits either way; Opponent_Choose mirrors this.
    const bool playerOne = match.IsPlayerOne();
    switch (match.State) {
        case MatchState::Challenger_Choose:
            return playerOne && !match.AlreadyPicked() ? GameScreenType::EquippingOne
                                                       : GameScreenType::WaitingForOpponent;
        case MatchState::Opponent_Choose:
            return !playerOne && !match.AlreadyPicked() ? GameScreenType::EquippingTwo
                                                        : GameScreenType::WaitingForOpponent;
        case MatchState::Ready:
            return GameScreenType::WaitingForOpponent;
        default:
            return GameScreenType::None;
    }
}

engine::Task<std::shared_ptr<OwnedAlien>> MatchFlow::SideAlien(bool challenger) {
    // Holding the shared_ptr keeps this record alive across the await, even if the storage
    // replaces it meanwhile.
    const std::shared_ptr<MatchData> live = LiveMatch();
    if (!live) co_return nullptr;
    // The alien key decides whether there is anything to show for the side; the UID serves only
    // for the request below.
    if ((challenger ? live->AlienChallenger : live->AlienOpponent).empty()) co_return nullptr;
    if (const auto& held = challenger ? live->AlienChallengerData : live->AlienOpponentData;
        held && !held->Key.empty()) {
        co_return held;
    }
    APIManager::OnError onError = [](const std::string& error) { ScreenManager::ShowError(error); };
    engine::Task<std::shared_ptr<OwnedAlien>> fetch = APIManager::GetAlienData(
        challenger ? live->AlienChallengerUID : live->AlienOpponentUID, nullptr, onError);
    std::shared_ptr<OwnedAlien> alien = co_await fetch;
    // An alien without a key is still returned to the caller, but it is not published.
    if (alien && !alien->Key.empty()) {
        // Published on the record as it stands now: the document may have moved on during the
        // fetch, and a copy taken before it would set the state back.
        if (const std::shared_ptr<MatchData> now = LiveMatch()) {
            // The other side's alien is passed through from the current record, so when both sides
            // are fetched at once, the fetch that ends last keeps what the first one published.
            std::shared_ptr<OwnedAlien> challengerData = challenger ? alien : now->AlienChallengerData;
            std::shared_ptr<OwnedAlien> opponentData = challenger ? now->AlienOpponentData : alien;
            now->SetMatchData(std::make_shared<const MatchData>(now.get()), challengerData, opponentData);
        }
    }
    co_return alien;
}

engine::Task<std::shared_ptr<TimeData>> MatchFlow::TimeVariables() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage && storage->GameData && storage->GameData->GetTimeData())
        co_return storage->GameData->GetTimeData();
    // The fetched record goes to the caller only; this method does not put it into GameData.
    engine::Task<std::shared_ptr<TimeData>> fetch = APIManager::GetTimerVariables();
    co_return co_await fetch;
}

std::string MatchFlow::GroupedCount(long long count) {
    // The sign is taken off before grouping, since counting it as a digit would turn -123 into
    // "-.123".
    const bool negative = count < 0;
    std::string digits = std::to_string(negative ? -count : count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits still to come are a multiple of three: for 1234567 before
        // index 1 (six left) and index 4 (three left), giving "1.234.567". The test on i keeps 123
        // from starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

}  // namespace vxc
