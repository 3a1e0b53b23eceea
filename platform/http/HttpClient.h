#pragma once
// HTTP/HTTPS client over libcurl's multi interface, run on one worker thread.
//
// - Send is called on the main thread. The returned task ends on the main thread: a
//   request refused up front (scheme other than http/https, malformed URL, bad verb or
//   header text) ends before Send returns, without touching the network; every other
//   reply is posted from the worker through the main-thread queue.
// - The task never faults: every outcome is an HttpReply (see HttpReply.h).
// - Connections, DNS and TLS sessions are reused across requests; at most
//   maxConnectionsPerHost connections are open to one host, and the transfer handles are
//   kept for reuse (as many as were ever in flight at once).
// - Server certificates and host names are always verified; redirects are not followed
//   (a 3xx comes back as a completed exchange with its Location header).
// - Every request is bounded by the connect and total time-outs of the options.
// - The destructor ends every request still queued or in flight with failure Cancelled
//   (delivered through the main-thread queue, so after the client is gone) and joins the
//   worker. No callback touches the client after that.
// - CancelAll ends every request queued or in flight so far the same way and returns once
//   their replies are posted; the client stays usable.
// - Nothing here logs a body or a header value.

#include <chrono>
#include <memory>

#include "engine/Task.h"
#include "platform/http/HttpReply.h"
#include "platform/http/HttpRequest.h"

namespace vxc::platform::http {

struct HttpClientOptions {
    std::chrono::milliseconds connectTimeout{10000};
    // Whole exchange, connecting included.
    std::chrono::milliseconds totalTimeout{30000};
    // Open connections to one host at most; further requests to it wait for one of them.
    int maxConnectionsPerHost = 32;
};

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    engine::Task<HttpReply> Send(HttpRequest request);
    void CancelAll();

private:
    class UrlCache;
    class Worker;
    std::unique_ptr<UrlCache> _urls;  // main thread only, like Send
    std::unique_ptr<Worker> _worker;
};

}  // namespace vxc::platform::http
