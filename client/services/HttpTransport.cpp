#include "client/services/HttpTransport.h"

#include <memory>
#include <utility>

namespace vxc {

HttpTransport MakeHttpTransport(platform::http::HttpClientOptions options) {
    auto client = std::make_shared<platform::http::HttpClient>(options);
    return [client](platform::http::HttpRequest request) { return client->Send(std::move(request)); };
}

}  // namespace vxc
