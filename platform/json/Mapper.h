#pragma once
// Reading and writing records (Field.h) as JSON.
//
//     Result<Egg> egg = json::Read<Egg>(text);                      // or Read<std::vector<Egg>>
//     if (egg.Failed()) log(egg.Error());                           // "alien.health: expected number, got
//     string" else if (!egg.HasValue()) ...                                 // the text was null, blank or
//     empty std::string body = json::WriteText(request);                  // {"uid":"a","points":5.0}
//
// Writing: an object per record with every field in declaration order; a member without a value
// (empty optional, null pointer) is written as null unless its field is FieldFlag::OmitEmpty.
// Integers are written without a decimal point, floating-point numbers with one (NumberText.h),
// date-times as ISO 8601 text in UTC (DateTime.h; a DateTime read without a zone is written
// without one), enumerations by their rule, dictionaries as
// objects in key order, Json members as they are.
//
// Reading:
// - keys the record does not declare are ignored; a declared key that is absent leaves its member
//   as the record's construction left it; keys are applied in the input's order, so of two
//   properties writing the same state the later key wins;
// - JSON null sets an optional or pointer member to no value and a Json member to null; for a
//   member that cannot be empty (a number, a text, a list, a record by value) it leaves the
//   member as constructed, as an absent key does; a null element of a list of such values reads
//   as a constructed element;
// - a value of the wrong type fails the whole read, naming the key path: a number is required for
//   number members (an integral JSON number such as 5.0 reads into an integer member, 5.5 fails,
//   as does a number out of the member's range); strings for texts (see FieldFlag::NumberAsText),
//   date-times and text enumerations; booleans for bool; arrays for lists; objects for records
//   and dictionaries;
// - a list or a dictionary replaces the member's previous content;
// - at the top, the JSON null, white space or the empty text give no value (not a failure).
// No exception leaves Read or ReadJson: every failure, a throwing property setter included, comes
// back as a failed Result. Write and WriteText throw only what a property getter or the
// allocator throws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/json/DateTime.h"
#include "platform/json/EnumTable.h"
#include "platform/json/Field.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/json/ReadError.h"
#include "platform/json/Result.h"

namespace vxc::platform::json {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsPointer : std::false_type {};
template <class T>
struct IsPointer<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

// Members that can hold "no value", which JSON null stands for.
template <class T>
constexpr bool CAN_BE_NONE = IsOptional<T>::value || IsPointer<T>::value || std::is_same_v<T, Json>;

template <class>
constexpr bool ALWAYS_FALSE = false;

template <class T>
bool IsNone(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (IsPointer<T>::value) {
        return value == nullptr;
    } else if constexpr (std::is_same_v<T, Json>) {
        return value.is_null();
    } else {
        return false;
    }
}

// The primitive readers; each throws ReadError for a value it cannot take.
const Json::object_t& ObjectOf(const Json& value);
const Json::array_t& ArrayOf(const Json& value);
bool ReadBool(const Json& value);
std::int64_t ReadSigned(const Json& value, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Json& value, std::uint64_t max);
double ReadDouble(const Json& value);
float ReadFloat(const Json& value);
void ReadText(const Json& value, std::string& out, bool numberAsText);
TimePoint ReadDateTime(const Json& value);
DateTime ReadZonedDateTime(const Json& value);
std::int64_t ReadNamedEnum(const Json& value, std::span<const EnumEntryView> members);
std::int64_t ReadTextEnum(const Json& value, std::span<const EnumEntryView> texts);

Json WriteFloat(float value);
Json WriteDouble(double value);
Json WriteDateTime(TimePoint value);
Json WriteZonedDateTime(const DateTime& value);
Json WriteNamedEnum(std::int64_t value, std::span<const EnumEntryView> members, EnumRule rule);
Json WriteTextEnum(std::int64_t value, std::span<const EnumEntryView> texts);

// Index of key in keys, looking from hint onwards first (keys usually come in declaration
// order); count when absent.
std::size_t FindKey(const std::string_view* keys, std::size_t count, std::string_view key, std::size_t hint);

template <Record R>
inline constexpr auto FIELDS = R::Fields();

template <Record R>
constexpr std::size_t FIELD_COUNT = std::tuple_size_v<std::remove_cvref_t<decltype(FIELDS<R>)>>;

template <Record R>
constexpr auto KeysOf() {
    return std::apply(
        [](const auto&... field) { return std::array<std::string_view, sizeof...(field)>{field.Key...}; },
        FIELDS<R>);
}

template <Record R>
constexpr bool KeysAreUnique() {
    const auto keys = KeysOf<R>();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t k = i + 1; k < keys.size(); ++k) {
            if (keys[i] == keys[k]) return false;
        }
    }
    return true;
}

template <Record R>
inline constexpr auto KEYS = KeysOf<R>();

template <class Tuple, class Visit, std::size_t... I>
void VisitAt(const Tuple& tuple, std::size_t index, Visit&& visit, std::index_sequence<I...>) {
    (void)((index == I ? (visit(std::get<I>(tuple)), true) : false) || ...);
}

template <class T>
Json ToJson(const T& value, const FieldOptions& options);
template <class T>
void FromJson(const Json& json, T& out, const FieldOptions& options);

template <Record R>
Json WriteRecord(const R& record) {
    static_assert(KeysAreUnique<R>(), "a record declares a JSON key twice");
    Json object = Json::object();
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(FIELD_COUNT<R>);
    std::apply(
        [&](const auto&... field) {
            const auto write = [&](const auto& f) {
                decltype(auto) value = [&]() -> decltype(auto) {
                    if constexpr (std::remove_cvref_t<decltype(f)>::IS_PROPERTY) {
                        return (record.*f.Getter)();
                    } else {
                        return (record.*f.Member);
                    }
                }();
                if (f.Options.OmitEmpty && IsNone(value)) return;
                members.emplace_back(std::string(f.Key), ToJson(value, f.Options));
            };
            (write(field), ...);
        },
        FIELDS<R>);
    return object;
}

// A member's value where null leaves a member that cannot be empty as it was.
template <class T>
void ReadValue(const Json& json, T& out, const FieldOptions& options) {
    if constexpr (!CAN_BE_NONE<T>) {
        if (json.is_null()) return;
    }
    FromJson(json, out, options);
}

template <class F, class R>
void ReadField(const F& field, const Json& json, R& record) {
    if constexpr (F::IS_PROPERTY) {
        using V = typename F::Value;
        if constexpr (!CAN_BE_NONE<V>) {
            if (json.is_null()) return;
        }
        V value{};
        FromJson(json, value, field.Options);
        (record.*field.Setter)(std::move(value));
    } else {
        ReadValue(json, record.*field.Member, field.Options);
    }
}

template <Record R>
void ReadRecord(const Json& json, R& record) {
    static_assert(KeysAreUnique<R>(), "a record declares a JSON key twice");
    constexpr std::size_t COUNT = FIELD_COUNT<R>;
    std::size_t hint = 0;
    for (const auto& [key, value] : ObjectOf(json)) {
        const std::size_t index = FindKey(KEYS<R>.data(), COUNT, key, hint);
        if (index == COUNT) continue;
        hint = index + 1;
        try {
            VisitAt(
                FIELDS<R>, index, [&](const auto& field) { ReadField(field, value, record); },
                std::make_index_sequence<COUNT>{});
        } catch (ReadError& error) {
            error.AddKey(key);
            throw;
        }
    }
}

template <class E>
Json WriteEnum(E value, EnumRule rule) {
    const auto number = static_cast<std::int64_t>(value);
    switch (rule) {
        case EnumRule::Camel:
        case EnumRule::LowerFirst:
        case EnumRule::Name:
            if constexpr (HasEnumMembers<E>) return WriteNamedEnum(number, MEMBERS<E>, rule);
            break;
        case EnumRule::Text:
            if constexpr (HasEnumTexts<E>) return WriteTextEnum(number, TEXTS<E>);
            break;
        case EnumRule::Number:
        case EnumRule::Unset:
            break;
    }
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<U>) {
        return Json(static_cast<std::int64_t>(value));
    } else {
        return Json(static_cast<std::uint64_t>(value));
    }
}

template <class E>
E ReadEnum(const Json& json, EnumRule rule) {
    switch (rule) {
        case EnumRule::Camel:
        case EnumRule::LowerFirst:
        case EnumRule::Name:
            if constexpr (HasEnumMembers<E>) return static_cast<E>(ReadNamedEnum(json, MEMBERS<E>));
            break;
        case EnumRule::Text:
            if constexpr (HasEnumTexts<E>) return static_cast<E>(ReadTextEnum(json, TEXTS<E>));
            break;
        case EnumRule::Number:
        case EnumRule::Unset:
            break;
    }
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<U>) {
        return static_cast<E>(ReadSigned(json, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()));
    } else {
        return static_cast<E>(ReadUnsigned(json, std::numeric_limits<U>::max()));
    }
}

template <class T>
Json ToJson(const T& value, const FieldOptions& options) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return WriteEnum(value, options.Enum);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            return Json(static_cast<std::int64_t>(value));
        } else {
            return Json(static_cast<std::uint64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return WriteDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        return WriteDateTime(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return WriteZonedDateTime(value);
    } else if constexpr (IsOptional<T>::value || IsPointer<T>::value) {
        return value ? ToJson(*value, options) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        auto& elements = array.get_ref<Json::array_t&>();
        elements.reserve(value.size());
        for (const auto& element : value) {
            elements.push_back(ToJson<typename T::value_type>(element, options));
        }
        return array;
    } else if constexpr (IsTextMap<T>::value) {
        Json object = Json::object();
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(value.size());
        for (const auto& [key, element] : value) members.emplace_back(key, ToJson(element, options));
        return object;
    } else if constexpr (Record<T>) {
        return WriteRecord(value);
    } else {
        static_assert(ALWAYS_FALSE<T>, "no JSON form for this member type");
    }
}

template <class T>
void FromJson(const Json& json, T& out, const FieldOptions& options) {
    if constexpr (std::is_same_v<T, Json>) {
        out = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = ReadBool(json);
    } else if constexpr (std::is_enum_v<T>) {
        out = ReadEnum<T>(json, options.Enum);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<T>(
                ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else {
            out = static_cast<T>(ReadUnsigned(json, std::numeric_limits<T>::max()));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloat(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(ReadDouble(json));
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadText(json, out, options.NumberAsText);
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        out = ReadDateTime(json);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = ReadZonedDateTime(json);
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
        } else {
            FromJson(json, out.emplace(), options);
        }
    } else if constexpr (IsPointer<T>::value) {
        using V = typename T::element_type;
        if (json.is_null()) {
            out.reset();
        } else {
            auto value = std::make_unique<V>();
            FromJson(json, *value, options);
            out = std::move(value);
        }
    } else if constexpr (IsVector<T>::value) {
        const auto& elements = ArrayOf(json);
        T list;
        list.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            typename T::value_type element{};
            try {
                ReadValue(elements[i], element, options);
            } catch (ReadError& error) {
                error.AddIndex(i);
                throw;
            }
            list.push_back(std::move(element));
        }
        out = std::move(list);
    } else if constexpr (IsTextMap<T>::value) {
        T map;
        for (const auto& [key, member] : ObjectOf(json)) {
            typename T::mapped_type element{};
            try {
                ReadValue(member, element, options);
            } catch (ReadError& error) {
                error.AddKey(key);
                throw;
            }
            map.insert_or_assign(key, std::move(element));
        }
        out = std::move(map);
    } else if constexpr (Record<T>) {
        ReadRecord(json, out);
    } else {
        static_assert(ALWAYS_FALSE<T>, "no JSON form for this member type");
    }
}

template <class T>
constexpr void CheckTopLevel() {
    static_assert(!std::is_enum_v<ElementOf<T>>, "an enumeration needs a field with its EnumRule");
}

}  // namespace detail

// Reads a value (a record, a list of records, a dictionary...) from a JSON value.
template <class T>
Result<T> ReadJson(const Json& json) noexcept {
    detail::CheckTopLevel<T>();
    try {
        if (json.is_null()) return Result<T>::None();
        T value{};
        detail::FromJson(json, value, FieldOptions{});
        return Result<T>(std::move(value));
    } catch (const std::exception& error) {
        return Result<T>::Failure(error.what());
    } catch (...) {
        return Result<T>::Failure("unknown failure while reading JSON");
    }
}

// Reads a value from JSON text; a malformed text fails with the parser's message.
template <class T>
Result<T> Read(std::string_view text) noexcept {
    try {
        Result<Json> parsed = Parse(text);
        if (parsed.Failed()) return Result<T>::Failure(parsed.Error());
        if (!parsed.HasValue()) return Result<T>::None();
        return ReadJson<T>(*parsed);
    } catch (const std::exception& error) {
        return Result<T>::Failure(error.what());
    }
}

template <class T>
Json Write(const T& value) {
    detail::CheckTopLevel<T>();
    return detail::ToJson(value, FieldOptions{});
}

// Compact JSON text of the value, as Dump writes it.
template <class T>
std::string WriteText(const T& value) {
    return Dump(Write(value));
}

}  // namespace vxc::platform::json
