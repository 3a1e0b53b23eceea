#pragma once
// Multicast event: handlers subscribe and unsubscribe by id; Invoke calls them in
// subscription order over a snapshot taken when the raise begins. A handler removed during
// a raise is not called afterwards (its owner may be gone), and a handler added during a
// raise is first called by the next raise. The event itself may be destroyed by a handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vxc::engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    SubscriptionId Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{_nextId++, std::move(handler), true});
        _entries.push_back(entry);
        return entry->id;
    }

    // Unknown ids are ignored, as removing an absent handler is.
    void Unsubscribe(SubscriptionId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                _entries.erase(it);
                return;
            }
        }
    }

    // Does nothing without subscribers.
    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        auto snapshot = _entries;
        for (auto& entry : snapshot) {
            if (entry->alive) entry->handler(args...);
        }
    }

    bool HasSubscribers() const { return !_entries.empty(); }
    std::size_t SubscriberCount() const { return _entries.size(); }

    void Clear() {
        for (auto& entry : _entries) entry->alive = false;
        _entries.clear();
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    SubscriptionId _nextId = 1;
};

// Unsubscribes when it goes out of scope. The event must outlive it, or be reset first.
class Subscription {
public:
    Subscription() = default;
    template <class... Args>
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : _unsubscribe([&event, id = event.Subscribe(std::move(handler))] { event.Unsubscribe(id); }) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (_unsubscribe) std::exchange(_unsubscribe, {})();
    }
    bool Active() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

}  // namespace vxc::engine
