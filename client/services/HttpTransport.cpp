#include "client/services/HttpTransport.h"

#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "engine/Event.h"

namespace vxc {

namespace {

// The client and its quit hook: nothing may stay in flight once the engine quits, or the
// coroutines awaiting it (which keep this transport alive) would never end. The cancelled
// replies land when the engine drains its queue on the way down.
struct SharedClient {
    platform::http::HttpClient client;
    engine::Subscription onQuitting;

    explicit SharedClient(platform::http::HttpClientOptions options)
        : client(options), onQuitting(engine::Engine::OnQuitting(), [this] { client.CancelAll(); }) {}
};

}  // namespace

HttpTransport MakeHttpTransport(platform::http::HttpClientOptions options) {
    auto shared = std::make_shared<SharedClient>(options);
    return [shared](platform::http::HttpRequest request) { return shared->client.Send(std::move(request)); };
}

}  // namespace vxc
