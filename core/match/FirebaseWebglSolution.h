#pragma once
// FirebaseWebglSolution: the FirebaseSolution of a browser build. Every operation does
// nothing; FirestoreManager never selects it.

#include <string>

#include "core/match/FirebaseSolution.h"

namespace vxc {

class FirebaseWebglSolution final : public FirebaseSolution {
public:
    void Initialize() override {}
    void AuthenticateWithFirebase(const std::string&) override {}
    void GetData(const std::string&, const std::string&) override {}
    void StartListening(const std::string&, const std::string&) override {}
    void StopListening() override {}
    void AddReaction(const std::string&, const std::string&) override {}
    void SubscribeToReactions(const std::string&) override {}
    void UnsubscribeReactions() override {}
    void UnsubscribeWaitlist(const std::string&) override {}
};

}  // namespace vxc
