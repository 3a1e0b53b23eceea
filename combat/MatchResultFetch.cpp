#include "combat/MatchResultFetch.h"

#include "client/api/APIManager.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

engine::Task<std::shared_ptr<MatchResultData>> MatchResultFetch::Fetch() {
    if (_task) return *_task;
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    std::string matchUid = storage && storage->CachedAPIData ? storage->CachedAPIData->MatchUid : "";
    // The error text is kept by the fetch, which lives as long as the scene; the callback may
    // come after the component is gone, so it holds only a weak view of it.
    engine::Ref<MatchResultFetch> self(this);
    _task = APIManager::GetMatchResult(std::move(matchUid), nullptr, [self](const std::string& errorMessage) {
        if (self) self->_errorMessage = errorMessage;
    });
    return *_task;
}

MatchResultFetch& MatchResultFetch::On(engine::Component& host) {
    if (auto* fetch = host.GetComponent<MatchResultFetch>()) return *fetch;
    return host.gameObject().AddComponent<MatchResultFetch>();
}

}  // namespace vxc
