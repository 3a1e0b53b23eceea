#pragma once
// ListComparer<T>: equality and hash of lists used as dictionary keys (the egg-rarity icons are
// keyed by lists of rarities). A null list is a missing one.
//
// - Equals: both null give true, one null false, different lengths false; otherwise every
//   element equals its counterpart at the same position (T's ==).
// - GetHashCode: 0 for null; otherwise 17, then hash = hash * 31 + the element's hash for each
//   element in order, in 32-bit arithmetic that wraps. An enumeration element hashes to its
//   number, an integer to its value (wrapped to 32 bits), a null (empty optional) element to 0,
//   anything else to std::hash truncated to 32 bits. So (COMMON, UNCOMMON) hashes to 16370 and
//   the empty list to 17.
// The call operators let it serve as the hasher and key equality of an unordered container.

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace vxc {

template <class T>
struct ListComparer {
    static bool Equals(const std::vector<T>* x, const std::vector<T>* y) {
        if (x == nullptr || y == nullptr) return x == y;
        return Equals(*x, *y);
    }
    static bool Equals(const std::vector<T>& x, const std::vector<T>& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!(x[i] == y[i])) return false;
        }
        return true;
    }

    static std::int32_t GetHashCode(const std::vector<T>* list) {
        return list == nullptr ? 0 : GetHashCode(*list);
    }
    static std::int32_t GetHashCode(const std::vector<T>& list) {
        std::uint32_t hash = 17;
        for (const auto& element : list) hash = hash * 31u + ElementHash(element);
        return static_cast<std::int32_t>(hash);
    }

    bool operator()(const std::vector<T>& x, const std::vector<T>& y) const { return Equals(x, y); }
    std::size_t operator()(const std::vector<T>& list) const {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(GetHashCode(list)));
    }

private:
    template <class E>
    static std::uint32_t ElementHash(const E& element) {
        if constexpr (std::is_enum_v<E> || std::is_integral_v<E>) {
            return static_cast<std::uint32_t>(static_cast<std::int64_t>(element));
        } else if constexpr (requires {
                                 element.has_value();
                                 *element;
                             }) {
            return element.has_value() ? ElementHash(*element) : 0u;
        } else {
            return static_cast<std::uint32_t>(std::hash<E>{}(element));
        }
    }
};

}  // namespace vxc
