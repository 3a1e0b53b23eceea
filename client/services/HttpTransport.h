#pragma once
// How the services reach the network: a function that sends one request and ends with its
// reply. Every outcome of the exchange comes back as an HttpReply; a transport may also fault,
// and BaseService sorts such a fault by its message.

#include <functional>

#include "engine/Task.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpReply.h"
#include "platform/http/HttpRequest.h"

namespace vxc {

using HttpTransport = std::function<engine::Task<platform::http::HttpReply>(platform::http::HttpRequest)>;

// A transport over one HttpClient with these time-outs, shared by every copy of the function and
// shut down when the last copy goes.
HttpTransport MakeHttpTransport(platform::http::HttpClientOptions options);

}  // namespace vxc
