/*
 * Keeps JSON documents in one sorted map under their full slash-separated paths and tells
 * listeners about changes. Set, Update, Delete and Add all end in WriteLocked, which changes the
 * map and then has NotifyLocked push an event to the feeds with a matching listener. Events carry
 * the present state of a document or collection, not a difference. One mutex guards documents,
 * feeds and listeners, and each feed has its own for its queue; the store's is taken first where
 * both are held, so feed code must not call back into the store.
 */
#include "devserver/DocumentStore.h"

#include <algorithm>

namespace vxc::devserver {
namespace {

// Holds no slash, so a generated id is always a single path segment.
constexpr std::string_view ID_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t GENERATED_ID_LENGTH = 20;

// Number of well-formed segments, 0 when one is empty, "." or "..".
std::size_t CountSegments(const std::string& path) {
    if (path.empty()) return 0;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        // "a/b" counts 2. "a//b" and "a/" both give 0, as the piece between or after the slashes
        // is empty.
        std::size_t end = path.find('/', start);
        std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") return 0;
        ++count;
        if (end == std::string::npos) return count;
        start = end + 1;
    }
}

}  // namespace

// Hands over the whole queue and leaves it empty. The result is empty when the wait runs out or
// the feed is closed with nothing queued; events queued before a close are still delivered.
std::vector<std::string> DocumentStore::Feed::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(_mutex);
    // The condition is tested before sleeping too, so an event pushed before this call isn't
    // missed, and a false wake-up goes back to waiting.
    _wake.wait_for(lock, wait, [this] { return _closed || !_events.empty(); });
    std::vector<std::string> events(std::make_move_iterator(_events.begin()),
                                    std::make_move_iterator(_events.end()));
    _events.clear();
    return events;
}

void DocumentStore::Feed::Push(std::string event) {
    {
        std::lock_guard lock(_mutex);
        // Nothing may be added after Close, so late events for a closed feed are dropped.
        if (_closed) return;
        _events.push_back(std::move(event));
    }
    // Done after the lock is released, so the woken thread needn't wait for it.
    _wake.notify_all();
}

void DocumentStore::Feed::Close() {
    {
        std::lock_guard lock(_mutex);
        _closed = true;
    }
    _wake.notify_all();
}

bool DocumentStore::Feed::IsClosed() const {
    std::lock_guard lock(_mutex);
    return _closed;
}

bool DocumentStore::IsDocumentPath(const std::string& path) {
    std::size_t n = CountSegments(path);
    // Zero is even, so malformed paths need the separate n > 0; in IsCollectionPath the odd test
    // excludes them already.
    return n > 0 && n % 2 == 0;
}

bool DocumentStore::IsCollectionPath(const std::string& path) {
    std::size_t n = CountSegments(path);
    return n % 2 == 1;
}

// "a/b/c/d" gives "a/b/c". Without a slash the path itself comes back.
std::string DocumentStore::Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::optional<Json> DocumentStore::Get(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto found = _documents.find(path);
    if (found == _documents.end()) return std::nullopt;
    return found->second;
}

std::vector<std::pair<std::string, Json>> DocumentStore::List(const std::string& collection) const {
    std::vector<std::pair<std::string, Json>> documents;
    // The closing slash keeps "eggs" from also matching "eggs2/x".
    const std::string prefix = collection + "/";
    std::lock_guard lock(_mutex);
    // Keys with the same prefix lie side by side in the sorted map, so the scan starts at the
    // first and stops at the first that differs.
    for (auto it = _documents.lower_bound(prefix); it != _documents.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        // Skips documents of nested collections: listing "a" returns "a/b" but not "a/b/c/d".
        if (it->first.find('/', prefix.size()) != std::string::npos) continue;
        documents.emplace_back(it->first.substr(prefix.size()), it->second);
    }
    return documents;
}

void DocumentStore::Set(const std::string& path, Json data) {
    std::lock_guard lock(_mutex);
    WriteLocked(path, std::move(data));
}

void DocumentStore::Update(const std::string& path, const Json& fields) {
    std::lock_guard lock(_mutex);
    auto found = _documents.find(path);
    Json merged = found != _documents.end() ? found->second : Json::object();
    // Merges top-level members only: {"a": 1, "b": 2} with {"b": 3} gives {"a": 1, "b": 3}. An
    // absent document starts empty and is created.
    for (const auto& [key, value] : fields.items()) merged[key] = value;
    WriteLocked(path, std::move(merged));
}

void DocumentStore::Delete(const std::string& path) {
    std::lock_guard lock(_mutex);
    WriteLocked(path, std::nullopt);
}

std::string DocumentStore::Add(const std::string& collection, Json data) {
    std::lock_guard lock(_mutex);
    std::uniform_int_distribution<std::size_t> pick(0, ID_ALPHABET.size() - 1);
    std::string id;
    // Draws again if the id is taken. The lock is held from this check to the write, so no other
    // thread can claim the id in between.
    do {
        id.clear();
        for (std::size_t i = 0; i < GENERATED_ID_LENGTH; ++i) id += ID_ALPHABET[pick(_random)];
    } while (_documents.count(collection + "/" + id));
    WriteLocked(collection + "/" + id, std::move(data));
    return id;
}

// The caller must hold _mutex. nullopt means delete; a value replaces the whole document.
void DocumentStore::WriteLocked(const std::string& path, std::optional<Json> after) {
    auto found = _documents.find(path);
    if (found == _documents.end() && !after) return;
    // Writing equal data is no change, so listeners hear nothing, just as when an absent document
    // is deleted.
    if (found != _documents.end() && after && found->second == *after) return;
    if (after) {
        _documents[path] = std::move(*after);
    } else {
        _documents.erase(found);
    }
    // Must follow the change, because the events are built from the map as it stands.
    NotifyLocked(path);
}

void DocumentStore::NotifyLocked(const std::string& path) {
    const std::string parent = Parent(path);
    for (const Listener& listener : _listeners) {
        // A write to "a/b/c/d" reaches document listeners on that path and collection listeners on
        // "a/b/c", but none on "a".
        if (listener.collection ? listener.path != parent : listener.path != path) continue;
        auto feed = _feeds.find(listener.feedId);
        if (feed == _feeds.end()) continue;
        feed->second->Push(listener.collection ? CollectionEvent(listener.id, listener.path)
                                               : DocumentEvent(listener.id, listener.path));
    }
}

std::string DocumentStore::DocumentEvent(std::int64_t listenerId, const std::string& path) const {
    Json event{{"listener", listenerId}, {"path", path}};
    auto found = _documents.find(path);
    event["exists"] = found != _documents.end();
    // A deleted or absent document is sent with exists false and an empty object, so data is
    // always present.
    event["data"] = found != _documents.end() ? found->second : Json::object();
    return event.dump();
}

// Sends the collection in full each time, so a client replaces its copy and notices deletions by
// absence. Needs _mutex held by the caller.
std::string DocumentStore::CollectionEvent(std::int64_t listenerId, const std::string& path) const {
    Json documents = Json::array();
    const std::string prefix = path + "/";
    for (auto it = _documents.lower_bound(prefix); it != _documents.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        if (it->first.find('/', prefix.size()) != std::string::npos) continue;
        documents.push_back(Json{{"id", it->first.substr(prefix.size())}, {"data", it->second}});
    }
    return Json{{"listener", listenerId}, {"path", path}, {"documents", std::move(documents)}}.dump();
}

std::shared_ptr<DocumentStore::Feed> DocumentStore::OpenFeed(const std::string& userId) {
    std::lock_guard lock(_mutex);
    std::uniform_int_distribution<std::size_t> pick(0, ID_ALPHABET.size() - 1);
    std::string id;
    do {
        id.clear();
        for (std::size_t i = 0; i < GENERATED_ID_LENGTH; ++i) id += ID_ALPHABET[pick(_random)];
    } while (_feeds.count(id));
    auto feed = std::make_shared<Feed>(id, userId);
    _feeds[id] = feed;
    return feed;
}

std::shared_ptr<DocumentStore::Feed> DocumentStore::FindFeed(const std::string& feedId,
                                                             const std::string& userId) const {
    std::lock_guard lock(_mutex);
    auto found = _feeds.find(feedId);
    // One null result covers an unknown, a foreign and a closed feed, so callers can't tell them
    // apart.
    if (found == _feeds.end() || found->second->UserId() != userId || found->second->IsClosed())
        return nullptr;
    return found->second;
}

void DocumentStore::CloseFeed(const std::string& feedId) {
    std::lock_guard lock(_mutex);
    auto found = _feeds.find(feedId);
    if (found == _feeds.end()) return;
    // Closed before it is erased, because a streaming thread may still hold the feed and must wake
    // up and see the end. Its listeners go too, so later writes don't search for it.
    found->second->Close();
    _feeds.erase(found);
    std::erase_if(_listeners, [&](const Listener& l) { return l.feedId == feedId; });
}

void DocumentStore::CloseAllFeeds() {
    std::lock_guard lock(_mutex);
    for (auto& [id, feed] : _feeds) feed->Close();
    _feeds.clear();
    _listeners.clear();
}

std::size_t DocumentStore::OpenFeedCount() const {
    std::lock_guard lock(_mutex);
    return _feeds.size();
}

void DocumentStore::Listen(const std::shared_ptr<Feed>& feed, std::int64_t listenerId,
                           const std::string& path, bool collection) {
    std::lock_guard lock(_mutex);
    // Reusing a number within a feed replaces the earlier listener, so one number never gets
    // events for two paths.
    std::erase_if(_listeners,
                  [&](const Listener& l) { return l.feedId == feed->Id() && l.id == listenerId; });
    _listeners.push_back({feed->Id(), listenerId, path, collection});
    // The first snapshot is queued under the same lock as the registration, so no write can fall
    // between them and be lost or arrive ahead of it.
    feed->Push(collection ? CollectionEvent(listenerId, path) : DocumentEvent(listenerId, path));
}

void DocumentStore::Unlisten(const std::string& feedId, std::int64_t listenerId) {
    std::lock_guard lock(_mutex);
    std::erase_if(_listeners, [&](const Listener& l) { return l.feedId == feedId && l.id == listenerId; });
}

void DocumentStore::Refuse(Feed& feed, std::int64_t listenerId, const std::string& path,
                           const std::string& code) {
    // Only queues an error event; no listener is registered, so nothing more follows for this
    // number unless the client listens again.
    feed.Push(Json{{"listener", listenerId}, {"path", path}, {"error", code}}.dump());
}

}  // namespace vxc::devserver
