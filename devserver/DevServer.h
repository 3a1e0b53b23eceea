#pragma once
// The development game server: the game's REST interface, the document-database routes with their
// streaming feed, and (with `control`) the control routes, on 127.0.0.1 only.
//
// Wire rules:
// - Replies are JSON. A refusal is 4xx with {"detail": ...} unless the operation has an error shape
//   of its own. No or a wrong access token: 401. A body over the cap: 413. A body that is not a JSON
//   object, or a member of the wrong type: 400. An unknown route: 404.
// - Document database ("Authorization: Bearer <database session>"):
//     POST   /docdb/signin {"token": <custom token>}        -> {"user", "session"}; 401 when refused
//     GET    /docdb/documents/<path>                        -> {"exists", "data"}
//     PUT    /docdb/documents/<path> {"data": {...}}        -> {}
//     POST   /docdb/documents/<collection> {"data": {...}}  -> {"id"}
//     DELETE /docdb/documents/<path>                        -> {}
//     GET    /docdb/feed                                    -> server-sent events; the first names the
//                                                              feed: {"feed": "<id>"}; see DocumentStore.h
//     POST   /docdb/feeds/<feed>/listeners {"listener", "path", "collection"} -> {}
//     DELETE /docdb/feeds/<feed>/listeners/<listener>       -> {}
//   A player reads and listens only to documents of its own matches and its waiting-list entry.
// - Control (only with the flag): POST /control/fail {"route": "GET /matches/eggs/", "status",
//   "delay_ms", "drop", "times"}, DELETE /control/fail, POST /control/durations {...},
//   POST /control/player-side {"player_side"}, GET /control/mailbox?email=..., GET /control/state.
//
// The worker pool holds enough threads for `feedCapacity` open feeds and as many kept-alive
// connections besides, so open feeds never starve ordinary requests.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devserver/DocumentStore.h"
#include "devserver/GameWorld.h"

namespace httplib {
class Server;
}

namespace vxc::devserver {

struct DevServerOptions {
    // 0: a free port.
    int port = 0;
    std::string seedPath = VXC_DEVSERVER_SEED;
    bool control = false;
    // Members laid over the seed's "settings" (such as "starting_eggs_hatching_chance").
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    // 0: drawn from the device.
    std::uint64_t randomSeed = 0;
    // The player's side in its matches: "challenger", "opponent" or "random" (a seeded draw).
    std::string playerSide = "random";
    int feedCapacity = 100;
    // Where log lines go (the executable: standard error).
    std::function<void(const std::string&)> log = [](const std::string&) {};
};

class DevServer {
public:
    static constexpr char HOST[] = "127.0.0.1";

    // Reads the seed; throws std::runtime_error when it cannot.
    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds and starts serving on threads of its own; throws std::runtime_error when it cannot bind.
    void Start();
    // Closes the feeds, stops serving and joins the threads. Idempotent.
    void Stop();

    int Port() const { return _port; }
    std::string BaseUrl() const;
    GameWorld& World() { return *_world; }
    DocumentStore& Documents() { return _documents; }

private:
    struct Failure {
        int status = 503;
        int delayMs = 0;
        bool drop = false;
        // Negative: until cleared.
        int times = -1;
    };

    void InstallGameRoutes();
    void InstallDatabaseRoutes();
    void InstallControlRoutes();
    // The injected failure for a request, consumed once.
    std::optional<Failure> TakeFailure(const std::string& method, const std::string& path);

    DevServerOptions _options;
    DocumentStore _documents;
    std::unique_ptr<GameWorld> _world;
    std::unique_ptr<httplib::Server> _server;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _listener;
    std::thread _ticker;
    std::mutex _failuresMutex;
    std::map<std::string, Failure> _failures;
};

}  // namespace vxc::devserver
