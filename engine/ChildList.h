#pragma once
// Internal: the ordered children of an object, or the root objects of a scene.
//
// Taking an object out leaves a gap in its slot instead of shifting the ones behind it; the
// next read that needs positions closes every gap in one pass. So destroying or moving many
// siblings in one frame costs one pass over the list, not one shift per object, and the
// order of the rest is kept. Taking out the first object only moves the start of the list
// past it, so emptying a list from the front (destroying child 0 until none is left) costs
// no pass at all.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace vxc::engine {

class GameObject;

namespace detail {

class ChildList {
public:
    ChildList();
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    std::size_t Size() const { return _items.size() - _head - _gaps; }
    bool Empty() const { return Size() == 0; }

    // Appends at the end.
    void Add(std::unique_ptr<GameObject> object);
    // Takes the object out, or returns null when it is not in this list.
    std::unique_ptr<GameObject> Take(GameObject& object);
    // The position among the objects in the list.
    std::size_t IndexOf(const GameObject& object) const;
    // Moves an object of the list to `index` (already clamped to the list).
    void Move(GameObject& object, std::size_t index);

    // The objects in order, without gaps; valid until the list changes.
    std::span<const std::unique_ptr<GameObject>> Items() const;
    GameObject& At(std::size_t index) const { return *Items()[index]; }

    // Destroys the objects, first to last.
    void Clear();

private:
    void Compact() const;
    // Shifts the objects to the front of `_items`.
    void DropHead();
    void Renumber(std::size_t from) const;

    // Slots before `_head` are empty and not counted as gaps; object._slot is the index
    // into `_items`.
    mutable std::vector<std::unique_ptr<GameObject>> _items;
    mutable std::size_t _head = 0;
    mutable std::size_t _gaps = 0;
};

}  // namespace detail
}  // namespace vxc::engine
