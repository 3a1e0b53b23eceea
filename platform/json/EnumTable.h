#pragma once
// Names and wire texts of enumerations. C++ has no reflection, so an enumeration that travels in
// JSON by name declares its members' names once, as a constexpr function found by argument-
// dependent lookup: a free function in the enumeration's namespace (for an enumeration nested in
// a class, the namespace around that class), or a hidden friend of the enclosing class.
//
//     enum class AttackType : std::int32_t { Physical = 0, Electric = 1, Poison = 2, Fire = 3 };
//     constexpr auto EnumMembers(AttackType) {
//         using enum AttackType;
//         return json::EnumTable<AttackType>({{Physical, "Physical"}, {Electric, "Electric"},
//                                             {Poison, "Poison"}, {Fire, "Fire"}});
//     }
//
// EnumMembers lists the declared member names (for the name rules); an enumeration whose wire
// texts differ from its names ("NORTH AMERICA", "alien_revive") declares EnumTexts the same way
// (for EnumRule::Text). The table must be visible wherever a record using the enumeration is
// read or written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace vxc::platform::json {

template <class E>
struct EnumEntry {
    E Value;
    std::string_view Text;
};

// Builds a table from a braced list; the entry count is deduced.
template <class E, std::size_t N>
constexpr std::array<EnumEntry<E>, N> EnumTable(const EnumEntry<E> (&entries)[N]) {
    std::array<EnumEntry<E>, N> table{};
    for (std::size_t i = 0; i < N; ++i) table[i] = entries[i];
    return table;
}

template <class E>
concept HasEnumMembers = std::is_enum_v<E> && requires(E e) {
    EnumMembers(e);
};
template <class E>
concept HasEnumTexts = std::is_enum_v<E> && requires(E e) {
    EnumTexts(e);
};

enum class LetterCase { Ignore, Exact };

// "FIRST" -> "first", "DOUBLE_ATTACK" -> "double_ATTACK", "OpenUniverse" -> "openUniverse",
// "URLValue" -> "urlValue": the leading run of capitals is lowered, except its last letter when
// a lower-case letter follows it (that letter begins the next word).
std::string CamelCase(std::string_view name);
// Only the first letter lowered: "Lfg" -> "lfg", "Open_Universe" -> "open_Universe".
std::string LowerFirst(std::string_view name);

namespace detail {

// A table with the enumeration type erased, so the look-ups are compiled once.
struct EnumEntryView {
    std::int64_t Value;
    std::string_view Text;
};

const EnumEntryView* FindByText(std::span<const EnumEntryView> table, std::string_view text,
                                LetterCase letterCase);
const EnumEntryView* FindByValue(std::span<const EnumEntryView> table, std::int64_t value);
// A non-empty text of ASCII digits only, as its number; nothing otherwise.
std::optional<std::int64_t> ParseDigits(std::string_view text);

template <class E, std::size_t N>
constexpr std::array<EnumEntryView, N> Erase(const std::array<EnumEntry<E>, N>& table) {
    std::array<EnumEntryView, N> erased{};
    for (std::size_t i = 0; i < N; ++i) {
        erased[i] = {static_cast<std::int64_t>(table[i].Value), table[i].Text};
    }
    return erased;
}

template <HasEnumMembers E>
inline constexpr auto MEMBERS = Erase(EnumMembers(E{}));
template <HasEnumTexts E>
inline constexpr auto TEXTS = Erase(EnumTexts(E{}));

}  // namespace detail

// The declared name of a member; nothing for a value that names no member.
template <HasEnumMembers E>
std::optional<std::string_view> MemberName(E value) {
    const auto* entry = detail::FindByValue(detail::MEMBERS<E>, static_cast<std::int64_t>(value));
    if (entry == nullptr) return std::nullopt;
    return entry->Text;
}

// The member a text names: its declared name (letter case as asked) or a text of digits giving a
// member's number. Nothing for any other text.
template <HasEnumMembers E>
std::optional<E> FindMember(std::string_view text, LetterCase letterCase = LetterCase::Ignore) {
    const auto* entry = detail::FindByText(detail::MEMBERS<E>, text, letterCase);
    if (entry == nullptr) {
        const auto number = detail::ParseDigits(text);
        if (number) entry = detail::FindByValue(detail::MEMBERS<E>, *number);
    }
    if (entry == nullptr) return std::nullopt;
    return static_cast<E>(entry->Value);
}

// The wire text of a member from its EnumTexts table; nothing when the table lacks it.
template <HasEnumTexts E>
std::optional<std::string_view> WireText(E value) {
    const auto* entry = detail::FindByValue(detail::TEXTS<E>, static_cast<std::int64_t>(value));
    if (entry == nullptr) return std::nullopt;
    return entry->Text;
}

// The member whose wire text equals the text exactly; nothing otherwise.
template <HasEnumTexts E>
std::optional<E> FindWireText(std::string_view text) {
    const auto* entry = detail::FindByText(detail::TEXTS<E>, text, LetterCase::Exact);
    if (entry == nullptr) return std::nullopt;
    return static_cast<E>(entry->Value);
}

}  // namespace vxc::platform::json
