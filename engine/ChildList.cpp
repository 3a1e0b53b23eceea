#include "engine/ChildList.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"

namespace vxc::engine::detail {

ChildList::ChildList() = default;

ChildList::~ChildList() { Clear(); }

void ChildList::Add(std::unique_ptr<GameObject> object) {
    // A list that only gains and loses objects, never read, must not keep every gap (nor
    // every emptied slot at its start): close them once they are the larger part
    // (amortised constant per object).
    if (_gaps > 16 && _gaps * 2 > _items.size()) Compact();
    if (_head > 16 && _head * 2 > _items.size()) DropHead();
    object->_slot = _items.size();
    _items.push_back(std::move(object));
}

std::unique_ptr<GameObject> ChildList::Take(GameObject& object) {
    std::size_t slot = object._slot;
    if (slot >= _items.size() || _items[slot].get() != &object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(_items[slot]);
    if (slot + 1 == _items.size()) {
        _items.pop_back();  // the last one leaves no gap
    } else if (slot == _head) {
        // The first one: the list starts after it (and after any gaps that follow).
        ++_head;
        while (_head < _items.size() && !_items[_head]) {
            ++_head;
            --_gaps;
        }
    } else {
        ++_gaps;
    }
    if (_head == _items.size()) {
        _items.clear();
        _head = 0;
        _gaps = 0;
    }
    return owned;
}

std::size_t ChildList::IndexOf(const GameObject& object) const {
    Compact();
    std::size_t slot = object._slot;
    return slot < _items.size() && _items[slot].get() == &object ? slot - _head : 0;
}

void ChildList::Move(GameObject& object, std::size_t index) {
    Compact();
    DropHead();
    std::size_t current = object._slot;
    if (current >= _items.size() || _items[current].get() != &object || current == index) return;
    auto first = _items.begin();
    if (current < index) {
        std::rotate(first + current, first + current + 1, first + index + 1);
    } else {
        std::rotate(first + index, first + current, first + current + 1);
    }
    Renumber(std::min(current, index));
}

std::span<const std::unique_ptr<GameObject>> ChildList::Items() const {
    Compact();
    return std::span<const std::unique_ptr<GameObject>>(_items).subspan(_head);
}

void ChildList::Clear() {
    // Moved out first: a destructor may look at the list it is leaving.
    auto items = std::move(_items);
    _items.clear();
    _head = 0;
    _gaps = 0;
    for (auto& item : items) item.reset();
}

void ChildList::Compact() const {
    if (_gaps == 0) return;
    auto firstGap = std::find(_items.begin() + static_cast<std::ptrdiff_t>(_head), _items.end(), nullptr);
    std::size_t from = static_cast<std::size_t>(firstGap - _items.begin());
    _items.erase(std::remove(firstGap, _items.end(), nullptr), _items.end());
    _gaps = 0;
    Renumber(from);
}

void ChildList::DropHead() {
    if (_head == 0) return;
    _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head));
    _head = 0;
    Renumber(0);
}

void ChildList::Renumber(std::size_t from) const {
    // Gaps may remain (the front is dropped without closing them).
    for (std::size_t i = from; i < _items.size(); ++i)
        if (_items[i]) _items[i]->_slot = i;
}

}  // namespace vxc::engine::detail
