#pragma once
// Multicast event: handlers subscribe and unsubscribe by id; Invoke calls them in
// subscription order, as they stood when the raise began. A handler removed during a raise
// is not called afterwards (its owner may be gone), and a handler added during a raise is
// first called by the next raise. The event itself may be destroyed by a handler.
//
// A raise walks the list in place, without a copy: removals during a raise only mark the
// entry, and the list is tidied when the outermost raise ends; additions go to the end,
// past where the raise stops. Entries live on the heap, so a handler running stays put.

#include <cstddef>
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
    ~Event() {
        Clear();
        if (_raise) {
            // Destroyed by a handler: the raises under way stop, and the outermost one keeps
            // the entries (the running handler's among them) alive until it returns.
            Raise* outermost = _raise;
            for (Raise* raise = _raise; raise; raise = raise->outer) {
                raise->eventGone = true;
                outermost = raise;
            }
            outermost->keep = std::move(_entries);
        }
    }

    SubscriptionId Subscribe(Handler handler) {
        _entries.push_back(std::make_unique<Entry>(Entry{_nextId++, std::move(handler), true}));
        ++_alive;
        return _entries.back()->id;
    }

    // Unknown ids are ignored, as removing an absent handler is.
    void Unsubscribe(SubscriptionId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id == id && (*it)->alive) {
                (*it)->alive = false;
                --_alive;
                if (_raise) {
                    _untidy = true;
                } else {
                    _entries.erase(it);
                }
                return;
            }
        }
    }

    // Does nothing without subscribers.
    void Invoke(Args... args) const {
        if (_alive == 0) return;
        Raise raise(_raise);
        _raise = &raise;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *_entries[i];
            if (!entry.alive) continue;
            try {
                entry.handler(args...);
            } catch (...) {
                if (!raise.eventGone) EndRaise(raise);
                throw;
            }
            if (raise.eventGone) return;
        }
        EndRaise(raise);
    }

    bool HasSubscribers() const { return _alive > 0; }
    std::size_t SubscriberCount() const { return _alive; }

    void Clear() {
        for (auto& entry : _entries) entry->alive = false;
        _alive = 0;
        if (_raise) {
            _untidy = true;
        } else {
            _entries.clear();
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        bool alive;
    };
    // One raise under way; raises nest when a handler raises the same event.
    struct Raise {
        explicit Raise(Raise* outerRaise) : outer(outerRaise) {}
        Raise* outer;
        bool eventGone = false;
        std::vector<std::unique_ptr<Entry>> keep;
    };

    void EndRaise(Raise& raise) const {
        _raise = raise.outer;
        if (!_raise && _untidy) {
            _untidy = false;
            std::erase_if(_entries, [](const auto& entry) { return !entry->alive; });
        }
    }

    mutable std::vector<std::unique_ptr<Entry>> _entries;
    std::size_t _alive = 0;
    mutable Raise* _raise = nullptr;  // the innermost raise under way
    mutable bool _untidy = false;     // entries were removed during a raise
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
