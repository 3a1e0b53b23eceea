#pragma once
// The match documents the devserver holds ("matches/{id}", "reactions/{id}/items/{item}",
// "waitlist/{player}") and the feeds that stream their changes to the document-database clients.
//
// - Paths are segments joined by '/', collections and documents alternating; the store checks
//   nothing about who may read what (the server does that before it calls).
// - A feed belongs to one signed-in user and carries every listener of one client. A listener
//   gets the current state at once, then one event per change of its document or collection.
//   Events are single-line JSON texts:
//     document:   {"listener":7,"path":"matches/m1","exists":true,"data":{...}}
//     collection: {"listener":8,"path":"reactions/m1/items","documents":[{"id":"r1","data":{...}}]}
//   A write that leaves a document as it was sends nothing.
// - Thread-safe; writers never wait for a feed's reader.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vxc::devserver {

using Json = nlohmann::ordered_json;

class DocumentStore {
public:
    class Feed {
    public:
        Feed(std::string id, std::string userId) : _id(std::move(id)), _userId(std::move(userId)) {}
        const std::string& Id() const { return _id; }
        const std::string& UserId() const { return _userId; }

        // The next events, waiting at most `wait`; empty when none came (or the feed closed).
        std::vector<std::string> Take(std::chrono::milliseconds wait);
        void Push(std::string event);
        void Close();
        bool IsClosed() const;

    private:
        const std::string _id;
        const std::string _userId;
        mutable std::mutex _mutex;
        std::condition_variable _wake;
        std::deque<std::string> _events;
        bool _closed = false;
    };

    static bool IsDocumentPath(const std::string& path);
    static bool IsCollectionPath(const std::string& path);

    std::optional<Json> Get(const std::string& path) const;
    // The documents of a collection (not of its sub-collections), ordered by id.
    std::vector<std::pair<std::string, Json>> List(const std::string& collection) const;
    void Set(const std::string& path, Json data);
    // Replaces the top-level members given, keeps the others; creates a missing document.
    void Update(const std::string& path, const Json& fields);
    void Delete(const std::string& path);
    // Adds a document with a generated id; yields the id.
    std::string Add(const std::string& collection, Json data);

    std::shared_ptr<Feed> OpenFeed(const std::string& userId);
    // The feed of that id when it belongs to the user and is open.
    std::shared_ptr<Feed> FindFeed(const std::string& feedId, const std::string& userId) const;
    void CloseFeed(const std::string& feedId);
    void CloseAllFeeds();
    std::size_t OpenFeedCount() const;

    // Registers (or replaces) a listener on a feed and sends it the current state.
    void Listen(const std::shared_ptr<Feed>& feed, std::int64_t listenerId, const std::string& path,
                bool collection);
    void Unlisten(const std::string& feedId, std::int64_t listenerId);
    // Sends an error to a listener that the server refused; the listener ends there.
    static void Refuse(Feed& feed, std::int64_t listenerId, const std::string& path, const std::string& code);

private:
    struct Listener {
        std::string feedId;
        std::int64_t id = 0;
        std::string path;
        bool collection = false;
    };

    static std::string Parent(const std::string& path);
    std::string DocumentEvent(std::int64_t listenerId, const std::string& path) const;
    std::string CollectionEvent(std::int64_t listenerId, const std::string& path) const;
    void WriteLocked(const std::string& path, std::optional<Json> after);
    void NotifyLocked(const std::string& path);

    mutable std::mutex _mutex;
    std::map<std::string, Json> _documents;
    std::map<std::string, std::shared_ptr<Feed>> _feeds;
    std::vector<Listener> _listeners;
    std::mt19937_64 _random{std::random_device{}()};
};

}  // namespace vxc::devserver
