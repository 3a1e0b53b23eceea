/*
 * Sends the win-rate request without a payload and leaves parsing, retries and error reporting to
 * ParseRequestAsync, whose record callers await.
 */
#include "client/services/PlayerProfileService.h"

namespace vxc {

engine::Task<std::shared_ptr<PlayerWinrateResponse>> PlayerProfileService::GetWinRate(
    OnResult<PlayerWinrateResponse> onSuccess, OnError onError) const {
    return ParseRequestAsync<PlayerWinrateResponse>(
        "GetWinRate", Call{ENDPOINT_GET_WIN_RATE, {}, Method::GET, ERROR_GET_WIN_RATE}, nullptr,
        std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
