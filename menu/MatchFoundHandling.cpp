/*
 * Takes a player from "the server has a match" to the outcome that fits its state, leaving the
 * visible action to the host. LookForActiveMatch posts the search and hands over to
 * HandleMatchFound, which can also be awaited directly after a search made elsewhere. The live
 * match record is the shared state: the wait watches it, the fetched aliens are published on it,
 * and the final switch reads it. Server callbacks reach the host only while its component is
 * alive.
 */
#include "menu/MatchFoundHandling.h"

#include "client/api/APIManager.h"
#include "core/common/GlobalConstants.h"
#include "core/match/BattleArenaModeData.h"
#include "core/match/FirestoreManager.h"
#include "core/match/WaitlistData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace vxc {
namespace {

std::shared_ptr<MatchData> LiveMatch() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->FirestoreData) return nullptr;
    return storage->FirestoreData->GetMatchData();
}

APIManager::OnError ErrorsTo(MatchFoundHost& host) {
    // MatchFoundHost is a plain interface, so the reference to its component stands in for its
    // lifetime: the raw target pointer is used only after that reference tests alive. This needs a
    // host that lives as long as the component it returns from Host().
    engine::Ref<engine::Component> alive(host.Host());
    MatchFoundHost* target = &host;
    return [alive, target](const std::string& error) {
        if (alive) target->OnError(error);
    };
}

std::function<void()> SuccessTo(MatchFoundHost& host) {
    engine::Ref<engine::Component> alive(host.Host());
    MatchFoundHost* target = &host;
    return [alive, target] {
        if (alive) target->OnSuccess();
    };
}

}  // namespace

double MatchFoundHost::FirstDocumentWaitSeconds() const {
    return MatchFoundHandling::FIRST_DOCUMENT_WAIT_SECONDS;
}

// A finishing state left out of this list would reach the default case of the routing switch in
// HandleMatchFound and open the combat scene.
bool MatchFoundHandling::IsMatchOver(MatchState state) {
    switch (state) {
        case MatchState::Opponent_Won:
        case MatchState::Challenger_Won:
        case MatchState::Default_Loss:
        case MatchState::Challenger_Surrender:
        case MatchState::Opponent_Surrender:
            return true;
        default:
            return false;
    }
}

engine::Routine MatchFoundHandling::HandleMatchFound(MatchFoundHost& host) {
    if (!host.IsStaffAccount()) {
        engine::Task<std::shared_ptr<MaintenanceData>> maintenance =
            APIManager::GetMaintenanceInfo(nullptr, ErrorsTo(host));
        co_await maintenance;
    }

    // The record is taken after the maintenance request, and the loop below polls this same
    // object, so an arriving state is noticed only when it is written into it.
    const std::shared_ptr<MatchData> match = LiveMatch();
    if (!match) co_return;
    if (match->State == MatchState::None) {
        // No null test is needed: LiveMatch has just returned a record through this storage, and
        // nothing was awaited since.
        LocalDataStorage* storage = LocalDataStorage::Instance();
        const auto& waitlist = storage->FirestoreData->GetWaitlistData();
        if (FirebaseSolution* cloud = FirestoreManager::Instance(); cloud && waitlist && waitlist->Match)
            cloud->GetData(GlobalConstants::FirestoreCollections::COLLECTION_MATCHES, *waitlist->Match);
        const double wait = host.FirstDocumentWaitSeconds();
        double waited = 0.0;
        // Time is added after each frame, so the wait can overshoot by part of a frame: with a
        // limit of 0.5 and frames of 0.2 it ends after the third, at 0.6. A limit of 0 skips the
        // wait.
        while (match->State == MatchState::None && waited < wait) {
            co_await engine::NextFrame{};
            waited += engine::Time::deltaTime();
        }
    }

    host.OnMatchFoundBegin();
    // The finished, Waiting_Accept and None cases leave before the alien requests, so these are
    // made only for a match that goes on to a pick, waiting or combat route.
    if (IsMatchOver(match->State)) {
        WaitlistData::DeleteWaitlistData();
        BattleArenaModeData::DeleteBattleArenaModeData();
        host.OnMatchOver();
        co_return;
    }
    if (match->State == MatchState::Waiting_Accept) {
        host.Route(MatchFoundHost::RouteKind::Accept, GameScreenType::AcceptGame);
        co_return;
    }
    if (match->State == MatchState::None) {
        // Named by the server but not readable: nothing to route on.
        host.OnMatchUnreadable();
        co_return;
    }

    std::shared_ptr<OwnedAlien> challenger;
    std::shared_ptr<OwnedAlien> opponent;
    for (int side = 0; side < 2; ++side) {
        // The uid is copied because the record may change while the fetch is awaited.
        const std::string uid = side == 0 ? match->AlienChallengerUID : match->AlienOpponentUID;
        if (uid.empty()) continue;
        engine::Task<std::shared_ptr<OwnedAlien>> fetch =
            APIManager::GetAlienData(uid, nullptr, ErrorsTo(host));
        std::shared_ptr<OwnedAlien> alien = co_await fetch;
        if (!alien) engine::Debug::LogWarning(host.AlienNullWarning());
        (side == 0 ? challenger : opponent) = std::move(alien);
    }
    // The copy is made after both fetches, so it carries the state the record has now. A side with
    // an empty uid or a failed fetch is passed as null.
    match->SetMatchData(std::make_shared<const MatchData>(match.get()), challenger, opponent);

    const bool playerOne = match->IsPlayerOne();
    using Kind = MatchFoundHost::RouteKind;
    // The state is read afresh here: if Challenger_Choose became Opponent_Choose during the
    // fetches, the challenger is sent to wait instead of pick. No branch uses the host after
    // Route; keep it so, since a host such as MatchmakingScreen destroys its object in that call.
    switch (match->State) {
        case MatchState::Opponent_Choose:
            playerOne ? host.Route(Kind::Waiting, GameScreenType::WaitingForOpponent)
                      : host.Route(Kind::Pick, GameScreenType::EquippingTwo);
            break;
        case MatchState::Challenger_Choose:
            playerOne ? host.Route(Kind::Pick, GameScreenType::EquippingOne)
                      : host.Route(Kind::Waiting, GameScreenType::WaitingForOpponent);
            break;
        case MatchState::Ready:
            host.Route(Kind::Waiting, GameScreenType::WaitingForOpponent);
            break;
        default:
            host.Route(Kind::Combat, GameScreenType::None);
            break;
    }
}

engine::Routine MatchFoundHandling::LookForActiveMatch(MatchFoundHost& host, bool battleArenas,
                                                       std::shared_ptr<bool> found) {
    engine::Task<bool> search =
        APIManager::StartLookingForMatch(battleArenas, SuccessTo(host), ErrorsTo(host));
    const bool matched = co_await search;
    if (!matched) {
        engine::Task<bool> stop = APIManager::StopLookingForMatch(SuccessTo(host), ErrorsTo(host));
        co_await stop;
        *found = false;
        co_return;
    }
    // The flag set at the end says that the server named a match, not that the host was routed: a
    // finished or unreadable match also gives true.
    co_await HandleMatchFound(host);
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->FirestoreData) {
        // The mode record is looked up after the handling, which deletes the stored search mode
        // when the match is over.
        if (const auto& mode = storage->FirestoreData->GetBattleArenaModeData())
            mode->BattleArenaMode = battleArenas;
    }
    *found = true;
}

}  // namespace vxc
