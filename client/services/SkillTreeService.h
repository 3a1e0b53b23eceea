#pragma once
// SkillTreeService: the game server's requests for an owned alien's skill tree and
// transmutation. Built once by APIManager; keeps no state and stores nothing (the screens
// refetch the aliens after a change).
//
// Every request goes to the base URL with three attempts; the owned alien's id goes into the
// path verbatim. An empty argument reports "[SkillTreeService] <Operation>: <argument> is empty"
// to the log and onError and sends nothing.
// - GetSkillTree(ownedAlienId): GET "/matches/enhance-boon-trees/owned_alien/<id>" (no slash at
//   the end) as SkillTreeResponse. An empty reply, a failed exchange (status 400 or above) or a
//   null record reports its detail; a read fault (a boon type that names no member included) or
//   a fault of onSuccess reports "GetSkillTree: An unexpected error occurred: <message>". The
//   result is the record, or null after any report.
// - BuySkill(ownedAlienId, boonId): POST "/matches/buy-enhance-boon/owned_alien/<id>" with
//   {"enhance_boon_uid":"<boonId>"}; checks the alien id, then the boon id.
// - TransmuteAlien(ownedAlienId, transmutedAlienIds): POST
//   "/matches/transmute_for/owned_alien/<id>" with {"transmute_alians_uids":[...]} in the
//   caller's order; an empty list counts as empty.
// The two posts hand the caller's callbacks to the core, which calls onSuccess when the exchange
// succeeds and onError with its text otherwise; the reply is not read.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/records/SkillTreeResponse.h"
#include "client/services/BaseService.h"
#include "engine/Task.h"

namespace vxc {

class SkillTreeService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "SkillTreeService";

    // {0} the owned alien's id.
    static constexpr char ENDPOINT_GET_SKILL_TREE[] = "/matches/enhance-boon-trees/owned_alien/{0}";
    static constexpr char ENDPOINT_SKILL_TREE_ENHANCE[] = "/matches/buy-enhance-boon/owned_alien/{0}";
    static constexpr char ENDPOINT_SKILL_TREE_TRANSMUTE[] = "/matches/transmute_for/owned_alien/{0}";

    static constexpr char ERROR_GET_SKILL_TREE[] = "Something went wrong. Please refresh the game.";
    static constexpr char ERROR_SKILL_TREE_ENHANCE[] = "Something went wrong. Please refresh the game.";
    static constexpr char ERROR_SKILL_TREE_TRANSMUTE[] = "Something went wrong. Please refresh the game.";

    static constexpr char DETAIL_IS_EMPTY[] = " is empty";
    // Followed by the fault's message.
    static constexpr char DETAIL_UNEXPECTED[] = "An unexpected error occurred: ";

    SkillTreeService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<std::shared_ptr<SkillTreeResponse>> GetSkillTree(
        std::string ownedAlienId, OnResult<SkillTreeResponse> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<void> BuySkill(std::string ownedAlienId, std::string boonId, OnSuccess onSuccess = nullptr,
                                OnError onError = nullptr) const;
    engine::Task<void> TransmuteAlien(std::string ownedAlienId, std::vector<std::string> transmutedAlienIds,
                                      OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;

private:
    bool RequireNotEmpty(std::string_view operation, std::string_view argument, bool empty,
                         const OnError& onError) const;
};

}  // namespace vxc
