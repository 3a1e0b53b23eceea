#pragma once
// A designer table: a key/value dictionary stored with its asset, in the order of its stored
// entries. In the asset it is a list of {"Key": ..., "Value": ...}; enumeration keys and values
// are stored by number, as every designer asset stores enumerations.
//
// Keys are unique in a well-formed table; should an asset repeat one, the first entry answers.

#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

template <class K, class V>
struct TableEntry {
    K Key{};
    V Value{};

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("Key", &TableEntry::Key, RuleOf<K>()),
                          Field("Value", &TableEntry::Value, RuleOf<V>())};
    }

private:
    template <class M>
    static constexpr platform::json::EnumRule RuleOf() {
        return std::is_enum_v<platform::json::detail::ElementOf<M>> ? platform::json::EnumRule::Number
                                                                    : platform::json::EnumRule::Unset;
    }
};

template <class K, class V>
using DesignerTable = std::vector<TableEntry<K, V>>;

// The value of the first entry whose key equals `key` (under `equal`), or null.
template <class K, class V, class Equal = std::equal_to<>>
const V* FindEntry(const DesignerTable<K, V>& table, const K& key, Equal equal = {}) {
    for (const auto& entry : table) {
        if (equal(entry.Key, key)) return &entry.Value;
    }
    return nullptr;
}

}  // namespace vxc
