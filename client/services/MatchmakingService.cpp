/*
 * Starts, stops and resumes the player's search for a match, and sends the requests that concern a
 * match once it has an id. A search and a stop meet through two static values: a flag that admits
 * one search at a time, and a cancellation source that tells a running search it was stopped. A
 * search that gets a match id stores the record, blanks the live match and starts the cloud
 * listeners; a stop undoes that locally and then tells the server. The remaining methods either
 * pass a request through or fetch a record into LocalDataStorage.
 */
#include "client/services/MatchmakingService.h"

#include <exception>
#include <stdexcept>

#include "client/records/AlienSelectRequest.h"
#include "client/records/MatchRequest.h"
#include "core/common/GlobalConstants.h"
#include "core/match/FirestoreManager.h"
#include "core/match/MatchData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"

namespace vxc {

// Static, so it holds across all instances and copies of the service: a stop made through one
// reaches a search begun through another.
bool MatchmakingService::_lookingForMatch = false;
// Points to true once its search was stopped. A start replaces it and a stop drops it, so null
// after a stop means no search has begun since. A search that ends by itself leaves it set.
MatchmakingService::CancellationSource MatchmakingService::_cancellationTokenSource;

namespace {

// The first arena's UID; none when no arena is known.
std::optional<std::string> FirstArenaUid() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->GameData) return std::nullopt;
    const auto& arenas = storage->GameData->GetBattleArenasData();
    // Also guards front() below, which needs a list with at least one arena.
    if (!arenas || !arenas->BattleArenas || arenas->BattleArenas->empty()) return std::nullopt;
    return arenas->BattleArenas->front().UID;
}

// None comes back only in arena mode with no arena known; the plain path always exists. Callers
// must therefore handle none before sending.
std::optional<std::string> ArenaPath(bool battleArenas) {
    if (!battleArenas) return std::string(MatchmakingService::ENDPOINT_MATCH);
    std::optional<std::string> uid = FirstArenaUid();
    if (!uid) return std::nullopt;
    return BaseService::WithId(MatchmakingService::ENDPOINT_MATCH_BATTLE_ARENAS, *uid);
}

// Puts an empty record in place of the last match's data, so nothing of it is taken for the next
// match. The holder that GetMatchData returns must exist.
void BlankLiveMatch(FirestoreData& firestore) {
    firestore.GetMatchData()->SetMatchData(std::make_shared<MatchData>());
}

// A missing storage, account record or UID all give the empty text, so the caller gets a plain
// string in every case.
std::string PlayerUid() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData || !storage->PlayerData->GetPlayerOnboardData()) return {};
    return storage->PlayerData->GetPlayerOnboardData()->UID().value_or("");
}

// A JSON array of texts, written compactly; none for anything else.
std::optional<std::string> TextList(const std::string& body) {
    const auto parsed = platform::json::Parse(body);
    if (parsed.Failed() || !parsed.HasValue() || !parsed.Value().is_array()) return std::nullopt;
    // One item of another kind rejects the whole list: ["a",1] gives none. An empty array has
    // nothing to reject and gives "[]".
    for (const auto& item : parsed.Value())
        if (!item.is_string()) return std::nullopt;
    return parsed.Value().dump();
}

// The reply is a record whose "match" names one.
bool NamesMatch(const ServiceReply& reply) {
    if (!reply.Body || reply.Body->empty()) return false;
    auto read = platform::json::Read<WaitlistData>(*reply.Body);
    // A blank "match" counts as no match, the same test Search applies before it opens one.
    return !read.Failed() && read.HasValue() && read.Value().Match && !read.Value().Match->empty();
}

// Drops the record from the task's result for methods that return nothing; by then the store and
// onSuccess have had it.
template <class T>
engine::Task<void> Discard(engine::Task<std::shared_ptr<T>> fetch) {
    co_await fetch;
}

}  // namespace

// Drops the source without raising it, so a search still running is not told to stop.
void MatchmakingService::ResetForTesting() {
    _lookingForMatch = false;
    _cancellationTokenSource.reset();
}

engine::Task<bool> MatchmakingService::StartLookingForMatch(bool battleArenas, OnSuccess onSuccess,
                                                            OnError onError) const {
    // A second start while one runs gets false at once, and neither callback is called.
    if (_lookingForMatch) return engine::Task<bool>::FromResult(false);
    _lookingForMatch = true;
    // A new source for each search, never the old one set back to false: a stopped search may
    // still be waiting for its reply and must go on reading true from its own.
    _cancellationTokenSource = std::make_shared<bool>(false);
    std::optional<std::string> endpoint = ArenaPath(battleArenas);
    if (!endpoint) {
        // Without this the flag would stay up with no search running, and later starts would be
        // turned away until a stop.
        _lookingForMatch = false;
        HandleError(FailureText("StartLookingForMatch", DETAIL_NO_ARENA), onError);
        return engine::Task<bool>::FromResult(false);
    }
    return Search(std::move(*endpoint), _cancellationTokenSource, std::move(onSuccess), std::move(onError));
}

// Sends the request, then decides in a fixed order: stopped, faulted, turned away with a list,
// empty, failed status, and last the record. It returns true only when a match was named and
// everything for it was set up without a fault.
engine::Task<bool> MatchmakingService::Search(std::string endpoint, CancellationSource source,
                                              OnSuccess onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "StartLookingForMatch";
    // Copies: the service may go while the request runs.
    const std::string emptyText = FailureText(OPERATION, DETAIL_RESPONSE_EMPTY);
    const std::string failedPrefix = FailureText(OPERATION, "");
    const std::string errorText = FailureText(OPERATION, DETAIL_SEARCH_ERROR);
    const std::string canceledText = FailureText(OPERATION, DETAIL_SEARCH_CANCELED);

    // The service may go while the request runs; the late stop below needs one.
    const MatchmakingService self = *this;

    ServiceReply reply;
    bool sent = false;
    try {
        LocalDataStorage* storage = LocalDataStorage::Instance();
        // No storage or no device details is no obstacle: the request goes out with an absent
        // token.
        std::optional<std::string> token =
            storage != nullptr && storage->GameData ? storage->GameData->GetDeviceDetails() : std::nullopt;
        const std::string body = platform::json::WriteText(MatchRequest{std::move(token)});
        // No callbacks go to the core, since the outcome must first be checked against a stop and
        // is reported further down.
        auto exchange = self.SendRequestAsync(endpoint, body, std::string(MethodName(Method::POST)), nullptr,
                                              nullptr, ERROR_SEARCH_MATCH);
        reply = co_await exchange;
        sent = true;
    } catch (...) {
        // Only noted here, because the stop check below must come before any report: a stopped
        // search does not call onError, even if its request faulted. `sent` true means a reply
        // came back, not that the server accepted the search.
        sent = false;
    }

    // A stop came first: the stop owns the flag and the records now. The reply is dropped: it
    // opens nothing and stores nothing.
    if (*source) {
        engine::Debug::Log(canceledText);
        // The server may have paired the player after the stop reached it: the player cancelled,
        // so it is told again, unless a search has begun since (the server answers it with that
        // match, which the player now wants). Every search sets a source; a stop drops it.
        if (sent && reply.Succeeded && NamesMatch(reply) && !_cancellationTokenSource) {
            // Uses the path this search was posted to. The arena mode in storage cannot tell it
            // any more, since the stop has already cleared it.
            auto late = self.SendRequestAsync(endpoint, {}, std::string(MethodName(Method::DELETE)), nullptr,
                                              nullptr, ERROR_SEARCH_MATCH, true, false);
            co_await late;
        }
        co_return false;
    }
    // Cleared before any callback runs, so that onError or onSuccess may start a new search
    // straight away.
    _lookingForMatch = false;
    if (!sent) {
        HandleError(errorText, onError);
        co_return false;
    }
    // The server turns a search away with a list of texts (a search that waited too long in the
    // queue, a maintenance): that list is the detail, so the screen can tell it from any other.
    if (!reply.Succeeded && reply.Body && !reply.Body->empty()) {
        if (std::optional<std::string> list = TextList(*reply.Body)) {
            HandleError(failedPrefix + *list, onError);
            co_return false;
        }
    }
    // Tested before the status, so a failed exchange without a body is reported as an empty
    // response, not with its status.
    if (!reply.Body || reply.Body->empty()) {
        HandleError(emptyText, onError);
        co_return false;
    }
    if (!reply.Succeeded) {
        HandleError(failedPrefix + RequestFailed(reply), onError);
        co_return false;
    }

    bool found = false;
    bool faulted = false;
    try {
        auto read = platform::json::Read<WaitlistData>(*reply.Body);
        // Turned into an exception so that an unreadable body, missing client state and a throwing
        // callback all end in the one report below.
        if (read.Failed()) throw std::runtime_error(read.Error());
        // No record, or one without a match, is not an error: onSuccess still runs and the result
        // is false.
        if (read.HasValue() && read.Value().Match && !read.Value().Match->empty()) {
            auto record = std::make_shared<WaitlistData>(std::move(read).Value());
            const std::string matchId = *record->Match;
            LocalDataStorage* storage = LocalDataStorage::Instance();
            if (storage == nullptr || !storage->FirestoreData) throw std::runtime_error("No client state");
            storage->FirestoreData->SetWaitlistData(record);
            WaitlistData::SaveWaitlistData(*record);
            // The blank record must be in place before the listening starts; set afterwards, it
            // could wipe out the first update of the new match.
            BlankLiveMatch(*storage->FirestoreData);
            FirebaseSolution* cloud = FirestoreManager::Instance();
            if (cloud == nullptr) throw std::runtime_error("No cloud solution");
            cloud->StartListening(GlobalConstants::FirestoreCollections::COLLECTION_MATCHES, matchId);
            cloud->SubscribeToReactions(matchId);
            found = true;
        }
        // Runs with or without a match, inside the try: if it throws, the search reports the
        // general error text and returns false, though a match's record may already be stored.
        if (onSuccess) onSuccess();
    } catch (...) {
        faulted = true;
    }
    if (faulted) {
        HandleError(errorText, onError);
        co_return false;
    }
    co_return found;
}

// Clears the local state first and then asks the server to end the search. The result is true when
// the local part faulted and no request was awaited, false once the request has ended.
engine::Task<bool> MatchmakingService::StopLookingForMatch(OnSuccess onSuccess, OnError onError) const {
    // Raise first, then drop: the running search holds its own pointer to the same value and reads
    // it when its reply arrives.
    if (_cancellationTokenSource) *_cancellationTokenSource = true;
    _cancellationTokenSource.reset();

    LocalDataStorage* storage = LocalDataStorage::Instance();
    FirestoreData* firestore = storage != nullptr ? storage->FirestoreData.get() : nullptr;
    const bool arenaMode = firestore != nullptr && firestore->GetBattleArenaModeData() &&
                           firestore->GetBattleArenaModeData()->BattleArenaMode;
    // Worked out before the arena mode is cleared below; afterwards an arena search would be
    // withdrawn on the plain path.
    const std::optional<std::string> endpoint = ArenaPath(arenaMode);

    engine::Task<void> exchange;
    try {
        // First in the block, so a new search can start even when the rest of the stop faults.
        _lookingForMatch = false;
        if (firestore == nullptr) throw std::runtime_error("No client state");
        BlankLiveMatch(*firestore);
        firestore->SetWaitlistData(std::make_shared<WaitlistData>());
        // Without a cloud solution there is nothing to unsubscribe, and the stop goes on; Search
        // treats the same absence as a fault.
        if (FirebaseSolution* cloud = FirestoreManager::Instance()) {
            cloud->UnsubscribeWaitlist(PlayerUid());
            cloud->StopListening();
        }
        if (firestore->GetBattleArenaModeData()) firestore->GetBattleArenaModeData()->BattleArenaMode = false;
        // Thrown only here, after the clean-up, so an unknown arena still leaves the local state
        // cleared and only the request is skipped.
        if (!endpoint) throw std::runtime_error(DETAIL_NO_ARENA);
        exchange =
            PassThroughRequestAsync(Call{*endpoint, {}, Method::DELETE, ERROR_SEARCH_MATCH, true, false},
                                    std::move(onSuccess), std::move(onError));
    } catch (...) {
        // Repeats the clearing for a fault raised before the try block reached it, so the mode
        // does not outlive the stop.
        if (firestore != nullptr && firestore->GetBattleArenaModeData()) {
            firestore->GetBattleArenaModeData()->BattleArenaMode = false;
        }
        HandleError(STOP_ERROR + BaseService::FaultMessage(std::current_exception()), onError);
        return engine::Task<bool>::FromResult(true);
    }
    // The task is a parameter, not a capture: parameters are kept in the coroutine's frame, while
    // captures would go with the temporary lambda at the end of this statement.
    return [](engine::Task<void> request) -> engine::Task<bool> {
        co_await request;
        co_return false;
    }(std::move(exchange));
}

engine::Task<bool> MatchmakingService::GetOngoingMatch(OnResult<WaitlistData> onSuccess,
                                                       OnError onError) const {
    static constexpr char OPERATION[] = "GetOngoingMatch";
    // The server's maintenance answer is a list of texts, whatever its status: it is the detail
    // of the failure, so the caller can tell it from any other.
    auto exchange = SendRequestAsync(ENDPOINT_MATCH, {}, std::string(MethodName(Method::GET)), nullptr,
                                     nullptr, ERROR_GET_ONGOING_MATCH, true, false);
    // Everything the coroutine needs comes in as a parameter, the ready-made prefix included, so
    // it can outlast both the lambda and the service.
    return [](engine::Task<ServiceReply> request, std::string prefix, OnResult<WaitlistData> onSuccess,
              OnError onError) -> engine::Task<bool> {
        ServiceReply reply = co_await request;
        if (reply.Body && !reply.Body->empty()) {
            // Checked ahead of the status, so a list of texts is a failure even when the exchange
            // succeeded.
            if (std::optional<std::string> list = TextList(*reply.Body)) {
                HandleError(prefix + *list, onError, reply.Failure());
                co_return false;
            }
        }
        if (!reply.Body || reply.Body->empty()) {
            HandleError(prefix + DETAIL_RESPONSE_EMPTY, onError, reply.Failure());
            co_return false;
        }
        if (!reply.Succeeded) {
            HandleError(prefix + RequestFailed(reply), onError, reply.Failure());
            co_return false;
        }
        std::shared_ptr<WaitlistData> record;
        std::string fault;
        try {
            auto read = platform::json::Read<WaitlistData>(*reply.Body);
            if (read.Failed()) {
                fault = read.Error();
            } else if (!read.HasValue()) {
                // The body was the JSON null: readable, but no record, so it has a detail of its
                // own and onSuccess is not called.
                HandleError(prefix + DETAIL_NULL_RECORD, onError, reply.Failure());
                co_return false;
            } else {
                record = std::make_shared<WaitlistData>(std::move(read).Value());
                // Called for any record, with or without a match. If it throws, the message is
                // reported under the deserialization text below.
                if (onSuccess) onSuccess(record);
            }
        } catch (...) {
            fault = FaultMessage(std::current_exception());
        }
        if (!fault.empty()) {
            HandleError(prefix + DETAIL_DESERIALIZATION_FAILED + fault, onError, reply.Failure());
            co_return false;
        }
        // Only the presence of "match" counts here, whereas Search also wants it to be non-empty.
        co_return record && record->Match.has_value();
    }(std::move(exchange), FailureText(OPERATION, ""), std::move(onSuccess), std::move(onError));
}

engine::Task<void> MatchmakingService::GetMatchStatus(OnResult<GameStatusData> onSuccess,
                                                      OnError onError) const {
    // Handed over as the store step, so the record is in GameData by the time onSuccess runs. With
    // no storage the record is not kept, but the fetch goes on. The lambda captures nothing, so
    // its coroutine does not depend on the lambda's lifetime.
    Store<GameStatusData> store = [](std::shared_ptr<GameStatusData> record) -> engine::Task<void> {
        LocalDataStorage* storage = LocalDataStorage::Instance();
        if (storage != nullptr && storage->GameData) storage->GameData->SetGameStatusData(std::move(record));
        co_return;
    };
    return Discard(ParseRequestAsync<GameStatusData>("GetMatchStatus", Call{ENDPOINT_MATCHES_STATUS}, store,
                                                     std::move(onSuccess), std::move(onError)));
}

// The shared route of the accept and bet requests: the id goes into the path and the body stays
// empty. The operation name serves only the report of a missing id.
engine::Task<void> MatchmakingService::PassThrough(std::string operation, const char* endpoint,
                                                   std::string matchId, const char* errorMessage,
                                                   OnSuccess onSuccess, OnError onError) const {
    // Stops before WithId could build a path around an empty id; onError gets the report and the
    // returned task is already complete.
    if (!RequireText(operation, "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED)) {
        return engine::Task<void>::FromResult();
    }
    return PassThroughRequestAsync(Call{WithId(endpoint, matchId), {}, Method::POST, errorMessage},
                                   std::move(onSuccess), std::move(onError));
}

engine::Task<void> MatchmakingService::SendMatchAcceptedRequest(std::string matchId, OnSuccess onSuccess,
                                                                OnError onError) const {
    return PassThrough("SendMatchAcceptedRequest", ENDPOINT_MATCH_ACCEPTED, std::move(matchId),
                       ERROR_ACCEPT_REQUEST, std::move(onSuccess), std::move(onError));
}

engine::Task<void> MatchmakingService::SendBetAcceptRequest(std::string matchId, OnSuccess onSuccess,
                                                            OnError onError) const {
    return PassThrough("SendBetAcceptRequest", ENDPOINT_BET_ACCEPT, std::move(matchId), ERROR_CHOOSE_TO_BET,
                       std::move(onSuccess), std::move(onError));
}

engine::Task<void> MatchmakingService::SendBetDeclineRequest(std::string matchId, OnSuccess onSuccess,
                                                             OnError onError) const {
    // Accepting and declining a bet share one error text, so only the endpoint and the operation
    // name tell them apart.
    return PassThrough("SendBetDeclineRequest", ENDPOINT_BET_DECLINE, std::move(matchId), ERROR_CHOOSE_TO_BET,
                       std::move(onSuccess), std::move(onError));
}

engine::Task<std::optional<std::string>> MatchmakingService::PickAlien(std::string alienId,
                                                                       std::string matchId, OnText onSuccess,
                                                                       OnError onError) const {
    static constexpr char OPERATION[] = "PickAlien";
    // The alien is checked first, so when both ids are empty only the alien's text is reported.
    if (!RequireText(OPERATION, "alienId", alienId, onError, DETAIL_ALIEN_ID_REQUIRED) ||
        !RequireText(OPERATION, "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED)) {
        return engine::Task<std::optional<std::string>>::FromResult(std::nullopt);
    }
    // A local set of rules, so the changed setting applies to this request alone.
    ReplyRules rules;
    rules.ReadsErrorBody = true;
    // The two ids travel apart: the match id in the path, the alien id in the JSON body.
    return RawTextRequestAsync(OPERATION,
                               Call{WithId(ENDPOINT_PICK_ALIEN, matchId),
                                    platform::json::WriteText(AlienSelectRequest{std::move(alienId)}),
                                    Method::POST, ERROR_PICK_ALIEN},
                               std::move(onSuccess), std::move(onError), rules);
}

engine::Task<void> MatchmakingService::GetBetDetail(std::string matchId, OnResult<BetDetail> onSuccess,
                                                    OnError onError) const {
    static constexpr char OPERATION[] = "GetBetDetail";
    if (!RequireText(OPERATION, "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED)) {
        return engine::Task<void>::FromResult();
    }
    // Keeps the details in GameData before onSuccess runs, so the callback can read them from
    // there.
    Store<BetDetail> store = [](std::shared_ptr<BetDetail> record) -> engine::Task<void> {
        LocalDataStorage* storage = LocalDataStorage::Instance();
        if (storage != nullptr && storage->GameData) storage->GameData->SetBetDetails(std::move(record));
        co_return;
    };
    return Discard(ParseRequestAsync<BetDetail>(
        OPERATION, Call{WithId(ENDPOINT_BET_DETAIL, matchId), {}, Method::GET, ERROR_GET_BET_DETAILS}, store,
        std::move(onSuccess), std::move(onError)));
}

engine::Task<void> MatchmakingService::GetUserDetail(OnResult<UserDetails> onSuccess, OnError onError) const {
    Store<UserDetails> store = [](std::shared_ptr<UserDetails> record) -> engine::Task<void> {
        LocalDataStorage* storage = LocalDataStorage::Instance();
        // This record belongs to the player, so it goes to PlayerData, not to GameData as the
        // match status and bet details do.
        if (storage != nullptr && storage->PlayerData) storage->PlayerData->SetUserDetails(std::move(record));
        co_return;
    };
    return Discard(ParseRequestAsync<UserDetails>(
        "GetUserDetail", Call{ENDPOINT_USER_DETAIL, {}, Method::GET, ERROR_USER_DETAIL}, store,
        std::move(onSuccess), std::move(onError)));
}

}  // namespace vxc
