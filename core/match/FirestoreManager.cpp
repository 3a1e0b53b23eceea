/*
 * Keeps one process-wide reference to the active solution and ties its listeners to the account's
 * session. Start publishes and initializes the solution before hooking its error event and the
 * sign-out. Sign-out and quit act through the published reference, while destruction removes only
 * the hooks this component made.
 */
#include "core/match/FirestoreManager.h"

#include "core/match/FirebaseAndroidSolution.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {
namespace {

engine::Ref<FirebaseSolution>& PublishedSolution() {
    static engine::Ref<FirebaseSolution> solution;
    return solution;
}

}  // namespace

FirebaseSolution* FirestoreManager::Instance() { return PublishedSolution().Get(); }

void FirestoreManager::Start() {
    PublishedSolution() = engine::Ref<FirebaseSolution>(_androidSolution.Get());
    if (FirebaseSolution* solution = Instance()) {
        solution->Initialize();
        _forwardingFrom = engine::Ref<FirebaseSolution>(solution);
        _forwarding = solution->OnWaitlistError.Subscribe([this] { OnWaitlistError.Invoke(); });
    }
    _signOut = engine::Subscription(LocalDataStorage::OnSignOut, [] {
        StopAllListeners();
        FirebaseAndroidSolution::SignOutOfDefaultDatabase();
    });
}

void FirestoreManager::StopAllListeners() {
    if (FirebaseSolution* solution = Instance()) {
        solution->StopListening();
        solution->UnsubscribeReactions();
    }
}

void FirestoreManager::OnApplicationQuit() { StopAllListeners(); }

void FirestoreManager::OnDestroy() {
    // Uses the solution remembered at Start, not Instance(): another manager may have published a
    // different one since, and the subscription id belongs to this one.
    if (FirebaseSolution* solution = _forwardingFrom.Get())
        solution->OnWaitlistError.Unsubscribe(_forwarding);
    _forwardingFrom.Reset();
    _signOut.Reset();
}

}  // namespace vxc
