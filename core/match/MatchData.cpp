/*
 * Fills, copies and reads match records, and carries a change of a bet flag to the screens one
 * frame later. While a document is being read, a counter makes new records queue their
 * notifications; the queue is started once the read has succeeded. Each notification is a
 * coroutine on a shared host object and holds a small shared block instead of the record, so it
 * can outlive the record. SetMatchData writes into the existing record and raises the change event
 * last, when every field is in place.
 */
#include "core/match/MatchData.h"

#include <stdexcept>
#include <utility>

#include "core/flow/DummyBehaviour.h"
#include "core/state/CachedAPIData.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Records constructed while this is above zero hold their notifications back (see Read).
int g_readingDocuments = 0;

std::optional<std::string> PlayerName() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->PlayerData || !storage->PlayerData->GetPlayerOnboardData()) return std::nullopt;
    return storage->PlayerData->GetPlayerOnboardData()->Name();
}

bool IsLocalChallenger(const std::optional<std::string>& nameChallenger) {
    // Compares two optionals. Without player data, a challenger named "Ann" gives false, while an
    // absent challenger name gives true.
    return PlayerName() == nameChallenger;
}

// The one host of every record's notifications; reads empty once its object is destroyed.
engine::Ref<DummyBehaviour>& RoutineHost() {
    static engine::Ref<DummyBehaviour> host;
    return host;
}

std::shared_ptr<OwnedAlien> StatsCopy(const std::shared_ptr<OwnedAlien>& source) {
    // Makes a new object on each call, so a copied record and its source never share an alien.
    return source ? std::make_shared<OwnedAlien>(OwnedAlien::CopyStatsOf(source.get())) : nullptr;
}

}  // namespace

// Shared by a record and its waiting coroutines. The raw pointer is valid while set, because the
// record's destructor clears it after saving the name.
struct MatchData::BettingSource {
    const MatchData* record = nullptr;
    // The challenger name once the record is gone.
    std::optional<std::string> lastNameChallenger;

    bool IsPlayerOne() const {
        return record ? record->IsPlayerOne() : IsLocalChallenger(lastNameChallenger);
    }
};

// The hold flag is sampled once, at construction, so a record that existed before a read began
// keeps notifying as usual during it.
MatchData::MatchData()
    : _bettingSource(std::make_shared<BettingSource>()), _holdNotifications(g_readingDocuments > 0) {
    _bettingSource->record = this;
}

// Delegating to the blank constructor first matters: the bet setters below need the shared block
// and the hold flag to be in place.
MatchData::MatchData(const MatchData* source) : MatchData() {
    if (!source) return;
    AFKChallenger = source->AFKChallenger;
    AFKOpponent = source->AFKOpponent;
    AttackDamage = source->AttackDamage;
    Timestamp = source->Timestamp;
    NameChallenger = source->NameChallenger;
    CooldownSpecialOpponent = source->CooldownSpecialOpponent;
    CooldownSpecialChallenger = source->CooldownSpecialChallenger;
    HealthOpponent = source->HealthOpponent;
    ExtraDefenseChallenger = source->ExtraDefenseChallenger;
    CooldownDefenseChallenger = source->CooldownDefenseChallenger;
    CooldownDefenseOpponent = source->CooldownDefenseOpponent;
    AlienEgg = source->AlienEgg;
    AttackMove = source->AttackMove;
    PlayerChallenger = source->PlayerChallenger;
    State = source->State;
    MaxHealthOpponent = source->MaxHealthOpponent;
    PlayerOpponent = source->PlayerOpponent;
    AlienChallenger = source->AlienChallenger;
    BoonsChallenger = source->BoonsChallenger;
    MaxHealthChallenger = source->MaxHealthChallenger;
    ExtraDefenseOpponent = source->ExtraDefenseOpponent;
    HealthChallenger = source->HealthChallenger;
    IsCriticalDamage = source->IsCriticalDamage;
    PendingDefenseChallenger = source->PendingDefenseChallenger;
    PendingDefenseOpponent = source->PendingDefenseOpponent;
    AlienChallengerUID = source->AlienChallengerUID;
    AlienOpponentUID = source->AlienOpponentUID;
    SetUid(source->_uid);
    UpgradesChallenger = source->UpgradesChallenger;
    AlienOpponent = source->AlienOpponent;
    BoonsOpponent = source->BoonsOpponent;
    UpgradesOpponent = source->UpgradesOpponent;
    NameOpponent = source->NameOpponent;
    // The new record starts undecided, so an undecided source flag schedules nothing, while true
    // and false each schedule one notification.
    SetHasChallengerBet(source->_hasChallengerBet);
    SetHasOpponentBet(source->_hasOpponentBet);
    ChallengerBetWon = source->ChallengerBetWon;
    OpponentBetWon = source->OpponentBetWon;
    AlienChallengerData = StatsCopy(source->AlienChallengerData);
    AlienOpponentData = StatsCopy(source->AlienOpponentData);
}

MatchData::~MatchData() {
    // Waiting notifications decide whose side changed only when they run, so the name they will
    // need is saved before the record goes.
    _bettingSource->lastNameChallenger = NameChallenger;
    _bettingSource->record = nullptr;
}

platform::json::Result<std::shared_ptr<MatchData>> MatchData::Read(std::string_view jsonText) {
    auto parsed = platform::json::Parse(jsonText);
    if (parsed.Failed()) return platform::json::Result<std::shared_ptr<MatchData>>::Failure(parsed.Error());
    if (!parsed.HasValue()) return platform::json::Result<std::shared_ptr<MatchData>>::None();
    return ReadJson(*parsed);
}

platform::json::Result<std::shared_ptr<MatchData>> MatchData::ReadJson(const platform::json::Json& json) {
    // The mapper constructs the record itself, so the wish to hold notifications reaches the
    // constructor through this counter. Counting, unlike a plain flag, keeps the hold in force if
    // reads nest.
    ++g_readingDocuments;
    auto read = platform::json::ReadJson<std::shared_ptr<MatchData>>(json);
    --g_readingDocuments;
    if (read.HasValue() && read.Value()) {
        // The hold must end before the queue is started, or CallBettingRoutine would only put each
        // notification back in the queue. A failed read never gets here, so its notifications are
        // not started.
        read.Value()->_holdNotifications = false;
        read.Value()->StartPendingNotifications();
    }
    return read;
}

void MatchData::SetUid(const std::string& uid) {
    if (uid.empty()) return;
    _uid = uid;
    // Unlike the bet notifications, this is not held back during a read: the id becomes current as
    // soon as its key is mapped.
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage && storage->CachedAPIData) storage->CachedAPIData->MatchUid = uid;
}

void MatchData::SetHasChallengerBet(std::optional<bool> value) {
    // Undecided and false are different values here: going from absent to false notifies, going
    // from true to true does not.
    if (value == _hasChallengerBet) return;
    CallBettingRoutine(value, true);
    _hasChallengerBet = value;
}

void MatchData::SetHasOpponentBet(std::optional<bool> value) {
    if (value == _hasOpponentBet) return;
    CallBettingRoutine(value, false);
    _hasOpponentBet = value;
}

bool MatchData::IsPlayerOne() const { return IsLocalChallenger(NameChallenger); }

bool MatchData::AlreadyPicked() const {
    // Judges by the species key from the document, not by the fetched alien data, which may still
    // be null after a pick.
    return IsPlayerOne() ? !AlienChallenger.empty() : !AlienOpponent.empty();
}

bool MatchData::HasEnemySurrendered() const {
    return State == MatchState::Challenger_Surrender || State == MatchState::Opponent_Surrender;
}

bool MatchData::DoIHaveDefense() const {
    return IsPlayerOne() ? PendingDefenseChallenger : PendingDefenseOpponent;
}

bool MatchData::DoesEnemyHaveDefense() const {
    return IsPlayerOne() ? PendingDefenseOpponent : PendingDefenseChallenger;
}

void MatchData::SetMatchData(const std::shared_ptr<const MatchData>& matchData,
                             std::shared_ptr<OwnedAlien> alienChallengerData,
                             std::shared_ptr<OwnedAlien> alienOpponentData) {
    if (!matchData) throw std::invalid_argument("matchData");
    const MatchData& source = *matchData;
    Timestamp = source.Timestamp;
    AFKChallenger = source.AFKChallenger;
    AFKOpponent = source.AFKOpponent;
    AttackDamage = source.AttackDamage;
    NameChallenger = source.NameChallenger;
    CooldownSpecialOpponent = source.CooldownSpecialOpponent;
    CooldownSpecialChallenger = source.CooldownSpecialChallenger;
    HealthOpponent = source.HealthOpponent;
    ExtraDefenseChallenger = source.ExtraDefenseChallenger;
    CooldownDefenseChallenger = source.CooldownDefenseChallenger;
    CooldownDefenseOpponent = source.CooldownDefenseOpponent;
    AlienEgg = source.AlienEgg;
    AttackMove = source.AttackMove;
    PlayerChallenger = source.PlayerChallenger;
    State = source.State;
    MaxHealthOpponent = source.MaxHealthOpponent;
    PlayerOpponent = source.PlayerOpponent;
    AlienChallenger = source.AlienChallenger;
    BoonsChallenger = source.BoonsChallenger;
    MaxHealthChallenger = source.MaxHealthChallenger;
    ExtraDefenseOpponent = source.ExtraDefenseOpponent;
    HealthChallenger = source.HealthChallenger;
    SetUid(source._uid);
    UpgradesChallenger = source.UpgradesChallenger;
    AlienOpponent = source.AlienOpponent;
    BoonsOpponent = source.BoonsOpponent;
    UpgradesOpponent = source.UpgradesOpponent;
    NameOpponent = source.NameOpponent;
    // The setters compare with this record's own flags. A snapshot repeating true over true
    // schedules nothing; one turning undecided into true schedules one notification.
    SetHasChallengerBet(source._hasChallengerBet);
    SetHasOpponentBet(source._hasOpponentBet);
    ChallengerBetWon = source.ChallengerBetWon;
    OpponentBetWon = source.OpponentBetWon;
    IsCriticalDamage = source.IsCriticalDamage;
    PendingDefenseChallenger = source.PendingDefenseChallenger;
    PendingDefenseOpponent = source.PendingDefenseOpponent;
    AlienOpponentUID = source.AlienOpponentUID;
    AlienChallengerUID = source.AlienChallengerUID;
    AlienChallengerData = std::move(alienChallengerData);
    AlienOpponentData = std::move(alienOpponentData);

    // Tests this record's id, not the source's. SetUid ignores an empty id, so a snapshot without
    // one still raises the event if an earlier snapshot supplied it.
    if (_uid.empty()) return;
    // For a record that no shared_ptr owns, lock gives null, where shared_from_this would throw.
    std::shared_ptr<MatchData> self = weak_from_this().lock();
    // A record outside a shared_ptr is still passed, without ownership.
    if (!self) self = std::shared_ptr<MatchData>(std::shared_ptr<MatchData>(), this);
    DataEvents::OnMatchDataChangedInvoke(self);
}

// Queues the notification while the record is held, otherwise starts its coroutine. The value is
// passed by copy, so each notification reports the value it was scheduled for, even if the flag
// changes again before it runs.
void MatchData::CallBettingRoutine(std::optional<bool> value, bool isChallenger) {
    if (_holdNotifications) {
        _heldNotifications.push_back({value, isChallenger});
        return;
    }
    // Only the notification is dropped here; the calling setter still stores the flag.
    if (!engine::Engine::HasCurrent() || engine::Engine::Current().IsQuitting()) return;
    auto& host = RoutineHost();
    if (!host) {
        auto& object = engine::GameObject::Create(ROUTINE_HOST_NAME);
        host = engine::Ref<DummyBehaviour>(object.AddComponent<DummyBehaviour>());
    }
    // Passes the shared block rather than this, since the record may be destroyed before the next
    // frame.
    host->StartCoroutine(InvokeBettingStateChanges(_bettingSource, value, isChallenger));
}

void MatchData::StartPendingNotifications() {
    // The queue is moved to a local first, so the loop does not walk a vector that
    // CallBettingRoutine can append to. Clearing afterwards gives the moved-from member a definite
    // empty state.
    auto held = std::move(_heldNotifications);
    _heldNotifications.clear();
    for (const auto& notification : held) CallBettingRoutine(notification.value, notification.isChallenger);
}

engine::Routine MatchData::InvokeBettingStateChanges(std::shared_ptr<const BettingSource> source,
                                                     std::optional<bool> value, bool isChallenger) {
    // The side is judged only after this wait, so a challenger name set later in the same frame,
    // for instance further on in the same copy, already counts.
    co_await engine::NextFrame{};
    // Equal means the changed side is the local player's. The challenger's flag with a local
    // challenger compares true with true, and the opponent's flag with a local opponent false with
    // false; both raise the first event. A mixed pair raises the second.
    if (isChallenger == source->IsPlayerOne()) {
        DataEvents::OnChallengerBettingStateChangedInvoke(value);
    } else {
        DataEvents::OnOpponentBettingStateChangedInvoke(value);
    }
}

}  // namespace vxc
