#pragma once
// FirestoreManager: publishes the cloud-document solution that every caller uses,
// FirestoreManager::Instance(). Placed in a scene with its two solutions set.
//
// - Start: publishes the phone solution whatever the platform (the browser one is never
//   selected); when it is set, calls its Initialize and forwards its OnWaitlistError to this
//   manager's OnWaitlistError.
// - Sign-out (LocalDataStorage::OnSignOut) and quit: stops the match-document and reactions
//   listeners of the published solution, so nothing of the previous account arrives after.
// - Destruction: stops the forwarding and the sign-out hook; Instance() stays published
//   until the solution itself is destroyed, and then reads null.
// Main thread only.

#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace vxc {

class FirestoreManager final : public engine::Component {
public:
    // The published solution; null before a manager started or once the solution is gone.
    static FirebaseSolution* Instance();

    // Designer-set, before Start.
    void SetAndroidSolution(FirebaseAndroidSolution* solution) { _androidSolution = solution; }
    void SetWebglSolution(FirebaseWebglSolution* solution) { _webglSolution = solution; }

    engine::Event<> OnWaitlistError;

protected:
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void StopAllListeners();

    engine::Ref<FirebaseAndroidSolution> _androidSolution;
    engine::Ref<FirebaseWebglSolution> _webglSolution;
    engine::Ref<FirebaseSolution> _forwardingFrom;
    engine::SubscriptionId _forwarding = 0;
    engine::Subscription _signOut;
};

}  // namespace vxc
