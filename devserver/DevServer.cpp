/*
 * Wires an httplib server to a GameWorld and to the DocumentStore that world is built over. The
 * constructor prepares the world from the seed file; Start configures the server, installs the
 * routes, binds, and then runs a listener thread and a ticker thread, which Stop ends. Handlers
 * run on pool threads: they call the world or the store and answer through Send, and an HttpError
 * thrown on the way becomes the reply. An open feed instead keeps its pool thread and passes on
 * the events that store writes push. Injected failures sit in a map under their own mutex, and the
 * game routes look there before doing their real work.
 */
#include "devserver/DevServer.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "devserver/HttpError.h"

namespace vxc::devserver {
namespace {

// The pause between two world ticks; the time a tick itself takes comes on top.
constexpr auto TICK = std::chrono::milliseconds(10);
// The longest a quiet feed waits before it writes something, so it also bounds how late a vanished
// client is noticed.
constexpr auto FEED_PING = std::chrono::milliseconds(500);
// A delay occupies a pool thread while it lasts, so longer ones are cut: a delay_ms of 45000
// sleeps 30000.
constexpr int MAX_INJECTED_DELAY_MS = 30000;
// When the request that this thread serves came in.
Clock::time_point& RequestStart() {
    // One value per thread is enough because httplib runs the pre-routing handler, the route and
    // the logger of a request on the same thread. The pre-routing handler overwrites it for the
    // next request.
    thread_local Clock::time_point start;
    return start;
}

// Kept-alive connections served beside the open feeds.
constexpr int CONNECTION_THREADS = 64;

Json ReadSeed(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read the seed file " + path);
    // The false turns parse exceptions off, so bad text comes back as a discarded value and can be
    // reported with the file's path.
    Json seed = Json::parse(file, nullptr, false);
    if (seed.is_discarded()) throw std::runtime_error("the seed file " + path + " is not JSON");
    return seed;
}

void Send(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Keeps two cases apart: no header gives nullopt, while a header with another scheme gives an
// empty token. The prefix match is case-sensitive, so "Bearer abc" gives "abc" and "bearer abc"
// gives "".
std::optional<std::string> Bearer(const httplib::Request& req) {
    if (!req.has_header("Authorization")) return std::nullopt;
    const std::string value = req.get_header_value("Authorization");
    constexpr std::string_view PREFIX = "Bearer ";
    if (value.compare(0, PREFIX.size(), PREFIX) != 0) return std::string();
    return value.substr(PREFIX.size());
}

// The body as a JSON object; an empty body is an empty object.
Json BodyOf(const httplib::Request& req) {
    // A body of blanks alone counts as empty too, so a request without a body gets past this point
    // and a route that needs members reports which one it lacks.
    if (req.body.find_first_not_of(" \t\r\n") == std::string::npos) return Json::object();
    Json body;
    try {
        body = Json::parse(req.body);
    } catch (const Json::parse_error& e) {
        // This catch must stand before the general one, since parse_error derives from
        // Json::exception and only it carries the byte position.
        throw HttpError(400, "Malformed JSON at byte " + std::to_string(e.byte));
    } catch (const Json::exception&) {
        // A number too large for a double, such as 1e999, is well-formed text but makes the parser
        // throw its out-of-range error, which ends here.
        throw HttpError(400, "Malformed JSON: a number is out of range");
    }
    // Arrays, texts and numbers are valid JSON but are refused, so callers can look members up by
    // name without checking the type again.
    if (!body.is_object()) throw HttpError(400, "The body must be a JSON object");
    return body;
}

}  // namespace

// Builds the world but opens no socket and starts no thread; that is left to Start. A seed file
// that can't be read or parsed throws from here, so no half-built server exists.
DevServer::DevServer(DevServerOptions options) : _options(std::move(options)) {
    std::uint64_t seed = _options.randomSeed;
    // Two 32-bit draws fill the upper and lower halves of the 64-bit seed. A nonzero option is
    // used as it is, which makes the random draws repeatable.
    if (seed == 0) seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    Json designerData = ReadSeed(_options.seedPath);
    // The overlay goes one level deep: seed settings {"a": 1, "b": 2} with the option {"b": 3}
    // become {"a": 1, "b": 3}, and a nested object is replaced whole. It has to happen before
    // designerData is moved into the world.
    if (_options.settings.is_object() && !_options.settings.empty()) {
        if (!designerData.contains("settings")) designerData["settings"] = Json::object();
        designerData["settings"].update(_options.settings);
    }
    // The world works on the same store as the database routes, so its writes reach open feeds.
    // _documents is declared before _world and is therefore destroyed after it.
    _world = std::make_unique<GameWorld>(std::move(designerData), seed, _documents);
    _world->log = _options.log;
    _world->SetPlayerSide(_options.playerSide);
}

// The threads use this object's members, and destroying a std::thread that is still joinable would
// end the process, so both are joined first.
DevServer::~DevServer() { Stop(); }

// Useful only after Start has bound, because _port is 0 until then and a free port is known only
// from the bind.
std::string DevServer::BaseUrl() const { return std::string("http://") + HOST + ":" + std::to_string(_port); }

// Handlers and limits are set before the listener runs, and binding is done on the calling thread
// so that a failure can be thrown to the caller. Call it once per object: _stopping is not reset
// after Stop, so a later ticker would end at once.
void DevServer::Start() {
    // A reply written to a connection the client closed must not end the process.
    ::signal(SIGPIPE, SIG_IGN);
    _server = std::make_unique<httplib::Server>();
    // Feed events are small writes; without this the system may hold them back to join them with
    // later ones.
    _server->set_tcp_nodelay(true);
    // A feed occupies a worker for as long as it is open, so feeds are added to the ordinary
    // connections: with the default capacity, 100 + 64 = 164 threads.
    const int threads = _options.feedCapacity + CONNECTION_THREADS;
    // httplib calls this when it begins to listen, on the listener thread, and takes ownership of
    // the pool. The count is captured by value because it is a local of Start.
    _server->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    // httplib itself answers a larger body with 413, and the error handler below adds the JSON
    // detail.
    _server->set_payload_max_length(_world->MaxBodyBytes());
    _server->set_keep_alive_timeout(5);
    _server->set_keep_alive_max_count(1000);
    _server->set_read_timeout(10);
    _server->set_write_timeout(10);
    // httplib also calls this for error statuses that a route set itself. Those replies already
    // have a body, often with a more exact reason, and must pass unchanged.
    _server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* detail = res.status == 404   ? "Not found."
                             : res.status == 413 ? "The request body is too large."
                             : res.status == 400 ? "Bad request."
                                                 : "The request failed.";
        res.set_content(Json{{"detail", detail}}.dump(), "application/json");
    });
    // Catches what the routes let through, meaning exceptions other than HttpError and the JSON
    // ones. The client gets a fixed text and not the exception's message.
    _server->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            _options.log("a handler failed unexpectedly");
            Send(res, 500, Json{{"detail", "Internal server error."}});
        });

    // One line per request for a developer following a session: method, path (never the query,
    // a body or a header, where codes and tokens travel), status and time taken.
    _server->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Unhandled lets routing go on as usual; this hook only takes the time for the logger.
        RequestStart() = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    _server->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // Measured in whole microseconds and shown with one decimal: 1234 becomes "1.2 ms".
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - RequestStart()).count();
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f ms", static_cast<double>(took) / 1000.0);
        _options.log(req.method + " " + req.path + " " + std::to_string(res.status) + " " + ms);
    });

    // httplib takes the first pattern that matches, in order of registration, so a broad game
    // pattern can't hide a database or control route.
    InstallDatabaseRoutes();
    if (_options.control) InstallControlRoutes();
    InstallGameRoutes();

    // bind_to_any_port returns the chosen port or a negative number, while bind_to_port returns a
    // bool. Both kinds of failure are brought to a _port of 0 or less for the one check below.
    _port = _options.port == 0 ? _server->bind_to_any_port(HOST) : _options.port;
    if (_options.port != 0 && !_server->bind_to_port(HOST, _options.port)) _port = -1;
    if (_port <= 0)
        throw std::runtime_error("cannot bind " + std::string(HOST) + ":" + std::to_string(_options.port));
    _listener = std::thread([this] { _server->listen_after_bind(); });
    // A stop that came before the listener runs would not reach it, and Stop would wait forever.
    const auto readyBy = Clock::now() + std::chrono::seconds(5);
    while (!_server->is_running() && Clock::now() < readyBy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Started last, so a failed bind throws while no thread is running. The flag is read once per
    // round, so Stop waits for at most one tick and one sleep here.
    _ticker = std::thread([this] {
        while (!_stopping) {
            _world->Tick(Clock::now());
            std::this_thread::sleep_for(TICK);
        }
    });
}

// The order matters. The flag and the closed feeds release workers waiting in a feed, then the
// server is told to stop, and only then is the listener joined, since it waits for the pool's
// workers to finish.
void DevServer::Stop() {
    // Without a server there is nothing to end, and the flag stays unset. The exchange lets one
    // caller alone do the work; a second returns at once, even if the first is still joining.
    if (!_server || _stopping.exchange(true)) return;
    _documents.CloseAllFeeds();
    _server->stop();
    // After a failed bind the server exists but the threads don't, hence the joinable checks.
    if (_listener.joinable()) _listener.join();
    if (_ticker.joinable()) _ticker.join();
}

// Looks for the exact method and path, such as "GET /matches/eggs/", not for a route pattern. With
// times at 2, the first request lowers it to 1 and the second to 0, which removes the entry; a
// negative count is left alone.
std::optional<DevServer::Failure> DevServer::TakeFailure(const std::string& method, const std::string& path) {
    std::lock_guard lock(_failuresMutex);
    auto found = _failures.find(method + " " + path);
    if (found == _failures.end()) return std::nullopt;
    // Copied before the count changes, because the entry may be erased on the next line.
    Failure failure = found->second;
    if (found->second.times > 0 && --found->second.times == 0) _failures.erase(found);
    return failure;
}

// Registers one handler per route of the world. The handler applies an injected failure, fills a
// Context from the request, calls the route and sends its reply.
void DevServer::InstallGameRoutes() {
    for (Route& route : _world->Routes()) {
        // The route is captured by value because the handler lives as long as the server, well
        // past this loop.
        auto handler = [this, route](const httplib::Request& req, httplib::Response& res) {
            // Comes before sign-in and parsing, so the failure also meets requests that would be
            // refused, and a dropped or replaced request never reaches the world.
            if (auto failure = TakeFailure(req.method, req.path)) {
                if (failure->delayMs > 0)
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(std::min(failure->delayMs, MAX_INJECTED_DELAY_MS)));
                // The drop wins over a status. A delay applies to both, as it has already passed.
                if (failure->drop) {
                    // Headers go out, then the connection closes before the body.
                    res.set_content_provider(
                        64, "application/json",
                        [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                    return;
                }
                // A status of 0 falls through to the real route, so {"delay_ms": 2000, "status":
                // 0} gives a slow but genuine answer.
                if (failure->status > 0) {
                    Send(res, failure->status, Json{{"detail", "Failure injected by the control route"}});
                    return;
                }
            }
            try {
                Context ctx;
                // Done before the body is read, so a refused token is reported even when the body
                // is malformed too.
                if (route.signedIn) ctx.uid = _world->Authenticate(Bearer(req));
                ctx.body = BodyOf(req);
                // Match 0 is the whole path, so the captured parts start at 1 and land in
                // ctx.params from 0.
                for (std::size_t i = 1; i < req.matches.size(); ++i) ctx.params.push_back(req.matches[i]);
                // When a key is repeated in the query, its last value stays.
                for (const auto& [key, value] : req.params) ctx.query[key] = value;
                ctx.origin = BaseUrl();
                Reply reply = route.handler(ctx);
                Send(res, reply.status, reply.body);
            } catch (const HttpError& e) {
                Send(res, e.Status(), e.Body());
            } catch (const Json::exception& e) {
                // Routes read members by converting them, and a wrong type throws; without this
                // catch the client would get a 500 for its own mistake.
                Send(res, 400, Json{{"detail", std::string("A member has the wrong type: ") + e.what()}});
            }
        };
        if (route.method == "GET") {
            _server->Get(route.pattern, handler);
        } else if (route.method == "POST") {
            _server->Post(route.pattern, handler);
        } else if (route.method == "PATCH") {
            _server->Patch(route.pattern, handler);
        } else if (route.method == "DELETE") {
            _server->Delete(route.pattern, handler);
        } else if (route.method == "PUT") {
            _server->Put(route.pattern, handler);
        }
    }
}

void DevServer::InstallDatabaseRoutes() {
    // Runs `f` with the database user of the request, answering refusals.
    auto guarded = [this](std::function<Json(const std::string& user, const httplib::Request&)> f) {
        // The returned handler owns f and outlives this method, so f is moved in and not
        // referenced.
        return [this, f = std::move(f)](const httplib::Request& req, httplib::Response& res) {
            try {
                auto bearer = Bearer(req);
                // A missing header and a header with another scheme are treated alike here, unlike
                // in Bearer.
                if (!bearer || bearer->empty())
                    throw HttpError(401, "Not signed in to the document database");
                auto user = _world->DatabaseUser(*bearer);
                if (!user) throw HttpError(401, "The database session is invalid or expired");
                // f runs before anything is sent, so a refusal thrown inside it replaces the 200.
                Send(res, 200, f(*user, req));
            } catch (const HttpError& e) {
                Send(res, e.Status(), e.Body());
            } catch (const Json::exception& e) {
                Send(res, 400, Json{{"detail", std::string("A member has the wrong type: ") + e.what()}});
            }
        };
    };
    // Tells a missing or non-object "data" apart from a valid empty one: {"data": {}} passes, {}
    // is a 400.
    auto dataOf = [](const httplib::Request& req) {
        Json body = BodyOf(req);
        auto data = body.find("data");
        if (data == body.end() || !data->is_object()) throw HttpError(400, "\"data\" must be a JSON object");
        return *data;
    };

    // Stands outside guarded because the caller has no session yet; this call trades the custom
    // token for one.
    _server->Post("/docdb/signin", [this](const httplib::Request& req, httplib::Response& res) {
        try {
            Json body = BodyOf(req);
            auto token = body.find("token");
            if (token == body.end() || !token->is_string()) throw HttpError(400, "\"token\" must be a text");
            auto signedIn = _world->SignInDatabase(token->get<std::string>());
            if (!signedIn) throw HttpError(401, "The custom token was refused");
            Send(res, 200, Json{{"user", signedIn->first}, {"session", signedIn->second}});
        } catch (const HttpError& e) {
            Send(res, e.Status(), e.Body());
        }
    });
    // The pattern spans slashes, so the whole document path arrives as one match.
    _server->Get("/docdb/documents/(.+)",
                 guarded([this](const std::string& user, const httplib::Request& req) {
                     const std::string path = req.matches[1];
                     if (!DocumentStore::IsDocumentPath(path)) throw HttpError(400, "Invalid document path");
                     // The shape is checked first, so the permission rule sees only well-formed
                     // document paths.
                     if (!_world->MayRead(user, path)) throw HttpError(403, "Permission denied");
                     auto data = _documents.Get(path);
                     // An absent document is no error: the reply is a 200 with exists false and an
                     // empty object.
                     return Json{{"exists", data.has_value()}, {"data", data ? *data : Json::object()}};
                 }));
    _server->Put("/docdb/documents/(.+)",
                 guarded([this, dataOf](const std::string& user, const httplib::Request& req) {
                     const std::string path = req.matches[1];
                     if (!DocumentStore::IsDocumentPath(path)) throw HttpError(400, "Invalid document path");
                     Json data = dataOf(req);
                     // The last argument tells the rule whether this is a deletion: false here and
                     // for new documents, true in the DELETE route.
                     if (!_world->MayWrite(user, path, false)) throw HttpError(403, "Permission denied");
                     _documents.Set(path, std::move(data));
                     return Json::object();
                 }));
    _server->Post("/docdb/documents/(.+)",
                  guarded([this, dataOf](const std::string& user, const httplib::Request& req) {
                      const std::string path = req.matches[1];
                      if (!DocumentStore::IsCollectionPath(path))
                          throw HttpError(400, "Invalid collection path");
                      Json data = dataOf(req);
                      // The id is drawn only when the document is added, so "/new" takes its
                      // place. It turns the odd-length collection path into the document path that
                      // the rule is asked about.
                      if (!_world->MayWrite(user, path + "/new", false))
                          throw HttpError(403, "Permission denied");
                      return Json{{"id", _documents.Add(path, std::move(data))}};
                  }));
    _server->Delete("/docdb/documents/(.+)",
                    guarded([this](const std::string& user, const httplib::Request& req) {
                        const std::string path = req.matches[1];
                        if (!DocumentStore::IsDocumentPath(path))
                            throw HttpError(400, "Invalid document path");
                        if (!_world->MayWrite(user, path, true)) throw HttpError(403, "Permission denied");
                        // Deleting an absent document also answers {} and sends no event.
                        _documents.Delete(path);
                        return Json::object();
                    }));
    _server->Post(
        "/docdb/feeds/([^/]+)/listeners",
        guarded([this](const std::string& user, const httplib::Request& req) {
            // The user is part of the lookup, so another user's feed gives the same 404 as an
            // unknown one.
            auto feed = _documents.FindFeed(req.matches[1], user);
            if (!feed) throw HttpError(404, "No such feed");
            Json body = BodyOf(req);
            auto id = body.find("listener");
            auto path = body.find("path");
            auto collection = body.find("collection");
            // All types are checked before the conversions below, which would otherwise throw with
            // a less helpful message.
            if (id == body.end() || !id->is_number_integer() || path == body.end() || !path->is_string() ||
                collection == body.end() || !collection->is_boolean())
                throw HttpError(400,
                                "\"listener\" (a whole number), \"path\" (a text) and \"collection\" (a "
                                "bool) are required");
            const std::string p = *path;
            const bool isCollection = *collection;
            // From here a refusal travels on the feed, under the listener's number, and the POST
            // still answers {}. For example, "a/b" with collection true has two segments, so the
            // feed gets "invalid-argument".
            if (isCollection ? !DocumentStore::IsCollectionPath(p) : !DocumentStore::IsDocumentPath(p)) {
                DocumentStore::Refuse(*feed, *id, p, "invalid-argument");
            } else if (!_world->MayRead(user, p)) {
                DocumentStore::Refuse(*feed, *id, p, "permission-denied");
            } else {
                _documents.Listen(feed, *id, p, isCollection);
            }
            return Json::object();
        }));
    _server->Delete("/docdb/feeds/([^/]+)/listeners/(-?[0-9]+)",
                    guarded([this](const std::string& user, const httplib::Request& req) {
                        auto feed = _documents.FindFeed(req.matches[1], user);
                        // A feed that is already gone counts as success, so a client may remove
                        // listeners late or twice.
                        if (feed) _documents.Unlisten(feed->Id(), std::stoll(req.matches[2]));
                        return Json::object();
                    }));
    // Streams instead of returning one JSON value, so it checks the session itself and doesn't use
    // guarded.
    _server->Get("/docdb/feed", [this](const httplib::Request& req, httplib::Response& res) {
        auto bearer = Bearer(req);
        auto user = bearer ? _world->DatabaseUser(*bearer) : std::nullopt;
        if (!user) {
            Send(res, 401, Json{{"detail", "Not signed in to the document database"}});
            return;
        }
        auto feed = _documents.OpenFeed(*user);
        // Queued before the reply starts, so it is the first event: a client can't add listeners
        // until it knows this id.
        feed->Push(Json{{"feed", feed->Id()}}.dump());
        res.set_header("Cache-Control", "no-store");
        // httplib calls the provider again and again until it reports done or returns false, then
        // calls the releaser, which removes the feed and its listeners. Both hold a shared
        // pointer, so the feed stays valid even after the store has dropped it.
        res.set_chunked_content_provider(
            "text/event-stream",
            [this, feed](std::size_t, httplib::DataSink& sink) {
                if (_stopping || feed->IsClosed()) {
                    sink.done();
                    return true;
                }
                // Waits at most FEED_PING and takes all queued events, so a burst goes out in one
                // write.
                std::vector<std::string> events = feed->Take(FEED_PING);
                std::string text;
                // dump() puts JSON on one line and escapes line breaks inside texts, so one data
                // line and a blank line frame a whole event.
                for (const std::string& e : events) text += "data: " + e + "\n\n";
                // A line that starts with a colon is a comment in an event stream and clients skip
                // it. Writing it on a quiet feed makes a broken connection show as a failed write,
                // which ends the stream.
                if (text.empty()) text = ": ping\n\n";
                return sink.write(text.data(), text.size());
            },
            [this, feed](bool) { _documents.CloseFeed(feed->Id()); });
    });
}

void DevServer::InstallControlRoutes() {
    // Like guarded, but without a database user; f's value goes out with a 200.
    auto handle = [](std::function<Json(const httplib::Request&)> f) {
        return [f = std::move(f)](const httplib::Request& req, httplib::Response& res) {
            try {
                Send(res, 200, f(req));
            } catch (const HttpError& e) {
                Send(res, e.Status(), e.Body());
            } catch (const Json::exception& e) {
                Send(res, 400, Json{{"detail", std::string("A member has the wrong type: ") + e.what()}});
            }
        };
    };
    _server->Post("/control/fail", handle([this](const httplib::Request& req) {
                      Json body = BodyOf(req);
                      auto route = body.find("route");
                      // The text becomes the map key that TakeFailure builds as method, space,
                      // path, so one without a space could never match.
                      if (route == body.end() || !route->is_string() ||
                          route->get<std::string>().find(' ') == std::string::npos)
                          throw HttpError(400, "\"route\" must be a text like \"GET /matches/eggs/\"");
                      Failure failure;
                      // Absent members take these defaults, so {"route": "GET /matches/eggs/"}
                      // alone gives 503 without delay until it is cleared. A member of the wrong
                      // type throws and becomes a 400.
                      failure.status = body.value("status", 503);
                      failure.delayMs = body.value("delay_ms", 0);
                      failure.drop = body.value("drop", false);
                      failure.times = body.value("times", -1);
                      if (failure.status != 0 && (failure.status < 100 || failure.status > 599))
                          throw HttpError(400, "\"status\" must be an HTTP status or 0");
                      std::lock_guard lock(_failuresMutex);
                      // Setting the same route again replaces the old failure with its remaining
                      // count. This comes after the checks, so a refused request leaves the old
                      // one in place.
                      _failures[*route] = failure;
                      return Json{{"route", *route}};
                  }));
    _server->Delete("/control/fail", handle([this](const httplib::Request&) {
                        std::lock_guard lock(_failuresMutex);
                        _failures.clear();
                        return Json::object();
                    }));
    _server->Post("/control/durations", handle([this](const httplib::Request& req) {
                      _world->ApplyDurations(BodyOf(req));
                      // Answers with the durations in force after the change, not with the
                      // request's own members.
                      return _world->CurrentDurations();
                  }));
    _server->Post("/control/player-side", handle([this](const httplib::Request& req) {
                      Json body = BodyOf(req);
                      auto side = body.find("player_side");
                      if (side == body.end() || !side->is_string())
                          throw HttpError(400, "\"player_side\" must be a text");
                      _world->SetPlayerSide(*side);
                      return Json{{"player_side", *side}};
                  }));
    _server->Get("/control/mailbox", handle([this](const httplib::Request& req) {
                     const std::string email = req.get_param_value("email");
                     auto code = _world->Mailbox(email);
                     if (!code) throw HttpError(404, "No mail for that address");
                     return Json{{"email", email}, {"code", *code}};
                 }));
    _server->Get("/control/state", handle([this](const httplib::Request&) { return _world->StateDigest(); }));
}

}  // namespace vxc::devserver
