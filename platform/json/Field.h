#pragma once
// Declaring a record's JSON form. A record lists each member once, with its JSON key and rule,
// in a static constexpr Fields(); Read, Write and WriteText (Mapper.h) take both directions from
// that one list.
//
//     struct Boon {
//         GlobalConstants::BoonType Type{};
//         std::string Uid;
//         std::optional<std::string> Title;
//         static constexpr auto Fields() {
//             using namespace vxc::platform::json;
//             return std::tuple{Field("type", &Boon::Type, EnumRule::Camel),
//                               Field("uid", &Boon::Uid),
//                               Field("title", &Boon::Title, FieldFlag::OmitEmpty)};
//         }
//     };
//
// Keys are written in declaration order. A derived record lists its base's fields first:
// std::tuple_cat(Base::Fields(), std::tuple{...}). A member whose reading or writing must pass
// through accessors (side effects on assignment) is declared with Property(key, getter, setter).
//
// Member types: bool; integers; float and double; std::string; enumerations (with an EnumRule);
// std::chrono::system_clock::time_point (ISO 8601 text); DateTime (the same, keeping whether a
// zone was written; DateTime.h); Json (kept as is); records; and
// std::optional, std::unique_ptr, std::shared_ptr, std::vector and std::map<std::string, T> of
// these. The rules are checked when the record's field list is first used: an enumeration member
// without a rule, a rule without the enumeration's table, or a repeated key does not compile.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/json/EnumTable.h"
#include "platform/json/Json.h"

namespace vxc::platform::json {

using TimePoint = std::chrono::system_clock::time_point;

// How an enumeration member travels. Every enumeration-typed member (also inside an optional,
// list or dictionary) names one. Camel, LowerFirst and Name need EnumMembers, Text needs EnumTexts.
enum class EnumRule : std::uint8_t {
    Unset,
    // Written as the member name in camel case (CamelCase: FIRST as "first"); read as a member
    // name compared ignoring letter case, as a JSON integer, or as a text of digits ("3"). A number
    // must be a declared member's. A value that names no member is written as its number.
    Camel,
    // Written with only the first letter lowered (LowerFirst: Lfg as "lfg"); read as Camel.
    LowerFirst,
    // Written as the member name as declared ("Waiting_Accept"); read as Camel.
    Name,
    // Written and read as the exact texts of EnumTexts ("NORTH AMERICA"); letter case counts. A
    // value without a text is written as the text of its number ("7").
    Text,
    // Written and read as a JSON integer, any value of the underlying type.
    Number,
};

enum class FieldFlag : std::uint8_t {
    // Left out of the written object when the member holds no value (an empty optional, a null
    // pointer, a null Json) instead of being written as null. Texts and lists are always written.
    OmitEmpty,
    // A text member also reads a JSON number, as the number's JSON text (3 reads as "3").
    NumberAsText,
};

struct FieldOptions {
    EnumRule Enum = EnumRule::Unset;
    bool OmitEmpty = false;
    bool NumberAsText = false;
};

// A record is a type with a static constexpr Fields() returning a tuple of Field/Property.
template <class T>
concept Record = requires {
    T::Fields();
};

namespace detail {

template <class T>
struct Element {
    using Type = T;
};
template <class T>
struct Element<std::optional<T>> : Element<T> {};
template <class T>
struct Element<std::unique_ptr<T>> : Element<T> {};
template <class T>
struct Element<std::shared_ptr<T>> : Element<T> {};
template <class T, class A>
struct Element<std::vector<T, A>> : Element<T> {};
template <class T, class C, class A>
struct Element<std::map<std::string, T, C, A>> : Element<T> {};

// The innermost value type of a member (the enumeration of a std::vector<std::optional<E>>).
template <class T>
using ElementOf = typename Element<T>::Type;

template <class M>
constexpr FieldOptions CheckedOptions(FieldOptions options) {
    using E = ElementOf<M>;
    if constexpr (std::is_enum_v<E>) {
        // A throw here stops compilation: the field list is evaluated as a constant.
        switch (options.Enum) {
            case EnumRule::Unset:
                throw "an enumeration member needs an EnumRule";
            case EnumRule::Camel:
            case EnumRule::LowerFirst:
            case EnumRule::Name:
                if (!HasEnumMembers<E>) throw "this EnumRule needs an EnumMembers table for the enumeration";
                break;
            case EnumRule::Text:
                if (!HasEnumTexts<E>) throw "EnumRule::Text needs an EnumTexts table for the enumeration";
                break;
            case EnumRule::Number:
                break;
        }
    } else if (options.Enum != EnumRule::Unset) {
        throw "an EnumRule on a member that is no enumeration";
    }
    if (options.NumberAsText && !std::is_same_v<E, std::string>)
        throw "NumberAsText on a member that is no text";
    return options;
}

constexpr void Apply(FieldOptions& options, EnumRule rule) { options.Enum = rule; }
constexpr void Apply(FieldOptions& options, FieldFlag flag) {
    if (flag == FieldFlag::OmitEmpty) options.OmitEmpty = true;
    if (flag == FieldFlag::NumberAsText) options.NumberAsText = true;
}

template <class M, class... Args>
constexpr FieldOptions MakeOptions(Args... args) {
    static_assert(((std::is_same_v<Args, EnumRule> || std::is_same_v<Args, FieldFlag>)&&...),
                  "field options are EnumRule and FieldFlag values");
    FieldOptions options;
    (Apply(options, args), ...);
    return CheckedOptions<M>(options);
}

}  // namespace detail

// A data member under a key.
template <class R, class M>
struct FieldDef {
    using Owner = R;
    using Value = M;
    static constexpr bool IS_PROPERTY = false;

    std::string_view Key;
    M R::*Member;
    FieldOptions Options;
};

// A value read through a setter and written from a getter.
template <class R, class V, class G, class S>
struct PropertyDef {
    using Owner = R;
    using Value = V;
    static constexpr bool IS_PROPERTY = true;

    std::string_view Key;
    G Getter;
    S Setter;
    FieldOptions Options;
};

template <class R, class M, class... Args>
constexpr FieldDef<R, M> Field(std::string_view key, M R::*member, Args... args) {
    return {key, member, detail::MakeOptions<M>(args...)};
}

// getter: a const member function returning the value (or a const reference to it); setter: a
// member function taking it. Reading calls the setter only for keys present in the input.
template <class R, class G, class P, class... Args>
constexpr auto Property(std::string_view key, G (R::*getter)() const, void (R::*setter)(P), Args... args) {
    using V = std::remove_cvref_t<P>;
    static_assert(std::is_same_v<std::remove_cvref_t<G>, V>,
                  "getter and setter of a property differ in type");
    return PropertyDef<R, V, G (R::*)() const, void (R::*)(P)>{key, getter, setter,
                                                               detail::MakeOptions<V>(args...)};
}

}  // namespace vxc::platform::json
