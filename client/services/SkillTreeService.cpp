/*
 * Checks the arguments, fills the owned alien's id into the path and passes the request to the
 * base class. GetSkillTree has its reply parsed into a record, while BuySkill and TransmuteAlien
 * serialise a body and leave the reply unread. The three operations are plain functions that
 * return a task, so their argument checks and reports happen at the call, before anything is
 * awaited.
 */
#include "client/services/SkillTreeService.h"

#include "client/records/BoonEnhanceRequest.h"
#include "client/records/TransmuteAlienRequest.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Gives the posts a finished task to return after a refused argument, since a plain function
// cannot use co_return.
engine::Task<void> Nothing() { co_return; }

}  // namespace

// Returns true when the caller may go on. Callers join the checks with ||, so with both ids empty
// BuySkill reports ownedAlienId and never looks at boonId.
bool SkillTreeService::RequireNotEmpty(std::string_view operation, std::string_view argument, bool empty,
                                       const OnError& onError) const {
    if (!empty) return true;
    HandleError(FailureText(operation, std::string(argument) + DETAIL_IS_EMPTY), onError);
    return false;
}

engine::Task<std::shared_ptr<SkillTreeResponse>> SkillTreeService::GetSkillTree(
    std::string ownedAlienId, OnResult<SkillTreeResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "GetSkillTree";
    if (!RequireNotEmpty(OPERATION, "ownedAlienId", ownedAlienId.empty(), onError)) {
        return NoRecord<SkillTreeResponse>();
    }
    // Only the fault wording is replaced; the other texts keep the defaults of ReplyRules.
    ReplyRules rules;
    rules.Fault = DETAIL_UNEXPECTED;
    return ParseRequestAsync<SkillTreeResponse>(
        OPERATION, Call{WithId(ENDPOINT_GET_SKILL_TREE, ownedAlienId), {}, Method::GET, ERROR_GET_SKILL_TREE},
        nullptr, std::move(onSuccess), std::move(onError), rules);
}

engine::Task<void> SkillTreeService::BuySkill(std::string ownedAlienId, std::string boonId,
                                              OnSuccess onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "BuySkill";
    if (!RequireNotEmpty(OPERATION, "ownedAlienId", ownedAlienId.empty(), onError) ||
        !RequireNotEmpty(OPERATION, "boonId", boonId.empty(), onError)) {
        return Nothing();
    }
    // boonId is moved into the body, while ownedAlienId is left intact for the path below.
    std::string body = platform::json::WriteText(BoonEnhanceRequest{std::move(boonId)});
    return PassThroughRequestAsync(Call{WithId(ENDPOINT_SKILL_TREE_ENHANCE, ownedAlienId), std::move(body),
                                        Method::POST, ERROR_SKILL_TREE_ENHANCE},
                                   std::move(onSuccess), std::move(onError));
}

engine::Task<void> SkillTreeService::TransmuteAlien(std::string ownedAlienId,
                                                    std::vector<std::string> transmutedAlienIds,
                                                    OnSuccess onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "TransmuteAlien";
    if (!RequireNotEmpty(OPERATION, "ownedAlienId", ownedAlienId.empty(), onError) ||
        !RequireNotEmpty(OPERATION, "transmutedAlienIds", transmutedAlienIds.empty(), onError)) {
        return Nothing();
    }
    std::string body = platform::json::WriteText(TransmuteAlienRequest{std::move(transmutedAlienIds)});
    return PassThroughRequestAsync(Call{WithId(ENDPOINT_SKILL_TREE_TRANSMUTE, ownedAlienId), std::move(body),
                                        Method::POST, ERROR_SKILL_TREE_TRANSMUTE},
                                   std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
