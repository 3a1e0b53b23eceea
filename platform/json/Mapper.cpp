/*
 * Converts single JSON values to and from numbers, texts, date-times and enumeration values, as
 * the building blocks that the record templates in Mapper.h call member by member. A reader checks
 * the JSON type first, then the range or format, and throws ReadError on a mismatch; the templates
 * catch that error on its way up and add the key or index, so the messages here name only the
 * value. The writers return a Json value and leave the text form to Dump. Nothing is kept between
 * calls: even the search position of FindKey belongs to the caller.
 */
#include "platform/json/Mapper.h"

#include <cmath>

#include "platform/json/DateTime.h"
#include "platform/json/NumberText.h"

namespace vxc::platform::json::detail {

namespace {

// The library's three number kinds share one name, because readers accept numbers by value and not
// by how they are stored. The views point to literals, so they stay valid after value is gone.
std::string_view TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        case Json::value_t::binary:
            return "binary";
        case Json::value_t::discarded:
            break;
    }
    return "nothing";
}

// Being noreturn, this can end a reader's default branch without a return value after it.
[[noreturn]] void ThrowType(std::string_view expected, const Json& got) {
    throw ReadError("expected " + std::string(expected) + ", got " + std::string(TypeName(got)));
}

[[noreturn]] void ThrowOutOfRange(const Json& number) {
    throw ReadError("number " + Dump(number) + " out of range");
}

// A JSON number known to be integral, as a double; fails for a fraction.
double IntegralDouble(const Json& value) {
    const double number = value.get_ref<const Json::number_float_t&>();
    // Infinity equals its own trunc, so it needs the separate isfinite test. 5.0 passes; 5.5
    // truncates to 5 and fails.
    if (!std::isfinite(number) || std::trunc(number) != number)
        throw ReadError("expected integer, got " + Dump(value));
    return number;
}

}  // namespace

// The result refers into value and must not outlive it. Testing the type first matters because
// get_ref throws the library's own exception on a mismatch, which the ReadError handlers that
// build the key path would not catch.
const Json::object_t& ObjectOf(const Json& value) {
    if (!value.is_object()) ThrowType("object", value);
    return value.get_ref<const Json::object_t&>();
}

const Json::array_t& ArrayOf(const Json& value) {
    if (!value.is_array()) ThrowType("array", value);
    return value.get_ref<const Json::array_t&>();
}

bool ReadBool(const Json& value) {
    if (!value.is_boolean()) ThrowType("boolean", value);
    return value.get_ref<const Json::boolean_t&>();
}

// Expects min to be zero or less and max to be zero or more, as the callers' numeric limits are;
// the unsigned branch relies on both.
std::int64_t ReadSigned(const Json& value, std::int64_t min, std::int64_t max) {
    switch (value.type()) {
        case Json::value_t::number_integer: {
            const std::int64_t number = value.get_ref<const Json::number_integer_t&>();
            if (number < min || number > max) ThrowOutOfRange(value);
            return number;
        }
        case Json::value_t::number_unsigned: {
            const std::uint64_t number = value.get_ref<const Json::number_unsigned_t&>();
            // An unsigned number cannot lie below min, so only max is tested. Comparing as
            // unsigned keeps values above the signed maximum from wrapping to negative ones before
            // the test.
            if (number > static_cast<std::uint64_t>(max)) ThrowOutOfRange(value);
            return static_cast<std::int64_t>(number);
        }
        case Json::value_t::number_float: {
            const double number = IntegralDouble(value);
            // min is a power of two (or zero) and max + 1 one too, so both compare exactly.
            if (number < static_cast<double>(min) || number >= static_cast<double>(max) + 1.0)
                ThrowOutOfRange(value);
            // The range test has to come first, since converting a double outside the target's
            // range is undefined. With the limits of an 8-bit integer, 127.0 gets here and 128.0
            // does not.
            return static_cast<std::int64_t>(number);
        }
        default:
            ThrowType("number", value);
    }
}

std::uint64_t ReadUnsigned(const Json& value, std::uint64_t max) {
    switch (value.type()) {
        case Json::value_t::number_integer: {
            const std::int64_t number = value.get_ref<const Json::number_integer_t&>();
            // The sign is tested before the cast: -1 would turn into the largest 64-bit value and
            // pass when max is that value.
            if (number < 0 || static_cast<std::uint64_t>(number) > max) ThrowOutOfRange(value);
            return static_cast<std::uint64_t>(number);
        }
        case Json::value_t::number_unsigned: {
            const std::uint64_t number = value.get_ref<const Json::number_unsigned_t&>();
            if (number > max) ThrowOutOfRange(value);
            return number;
        }
        case Json::value_t::number_float: {
            const double number = IntegralDouble(value);
            // For the 64-bit maximum the cast rounds up to 2^64 and adding 1.0 changes nothing, so
            // >= is what refuses 2^64 itself. For max 255 the bound is 256. Negative zero is not
            // below 0 and reads as 0.
            if (number < 0 || number >= static_cast<double>(max) + 1.0) ThrowOutOfRange(value);
            return static_cast<std::uint64_t>(number);
        }
        default:
            ThrowType("number", value);
    }
}

// Integers beyond 2^53 may be rounded to a neighbouring double instead of failing:
// 9007199254740993 reads as 9007199254740992.
double ReadDouble(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            return static_cast<double>(value.get_ref<const Json::number_integer_t&>());
        case Json::value_t::number_unsigned:
            return static_cast<double>(value.get_ref<const Json::number_unsigned_t&>());
        case Json::value_t::number_float:
            return value.get_ref<const Json::number_float_t&>();
        default:
            ThrowType("number", value);
    }
}

float ReadFloat(const Json& value) {
    const double number = ReadDouble(value);
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) ThrowOutOfRange(value);
    return static_cast<float>(number);
}

void ReadText(const Json& value, std::string& out, bool numberAsText) {
    if (value.is_string()) {
        out = value.get_ref<const Json::string_t&>();
    } else if (numberAsText && value.is_number()) {
        // The text is made from the parsed number, not copied from the input, so 1e2 arrives as
        // "100.0".
        out = Dump(value);
    } else {
        ThrowType("string", value);
    }
}

DateTime ReadZonedDateTime(const Json& value) {
    if (!value.is_string()) ThrowType("date-time string", value);
    const auto time = ParseZonedDateTime(value.get_ref<const Json::string_t&>());
    if (!time) throw ReadError("invalid date-time " + Dump(value));
    return *time;
}

TimePoint ReadDateTime(const Json& value) {
    if (!value.is_string()) ThrowType("date-time string", value);
    const auto& text = value.get_ref<const Json::string_t&>();
    const auto time = ParseDateTime(text);
    if (!time) throw ReadError("invalid date-time " + Dump(value));
    return *time;
}

// Accepts a member's name in any letter case or its number, and returns only values listed in
// members, so the caller's cast to the enumeration yields a declared member.
std::int64_t ReadNamedEnum(const Json& value, std::span<const EnumEntryView> members) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const Json::string_t&>();
        const EnumEntryView* entry = FindByText(members, text, LetterCase::Ignore);
        if (entry == nullptr) {
            // Names take precedence; only a text matching none is tried as digits, so "3" can
            // select the member whose value is 3.
            if (const auto number = ParseDigits(text)) entry = FindByValue(members, *number);
        }
        if (entry == nullptr) throw ReadError("unknown member name " + Dump(value));
        return entry->Value;
    }
    if (value.is_number()) {
        // The full 64-bit range is allowed here because the lookup below does the real narrowing.
        // A fraction such as 1.5 already fails in ReadSigned.
        const std::int64_t number = ReadSigned(value, std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::max());
        const EnumEntryView* entry = FindByValue(members, number);
        if (entry == nullptr) throw ReadError("unknown member number " + Dump(value));
        return entry->Value;
    }
    ThrowType("member name or number", value);
}

// Unlike ReadNamedEnum, this compares letter case exactly and takes no numbers, neither as JSON
// numbers nor as digits in a string.
std::int64_t ReadTextEnum(const Json& value, std::span<const EnumEntryView> texts) {
    if (!value.is_string()) ThrowType("string", value);
    const EnumEntryView* entry = FindByText(texts, value.get_ref<const Json::string_t&>(), LetterCase::Exact);
    if (entry == nullptr) throw ReadError("unknown text " + Dump(value));
    return entry->Value;
}

// Widening through FloatToDouble keeps the short form: 0.1f is stored as 0.1, since Json holds
// only doubles and could not tell later that the value was a float.
Json WriteFloat(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    return Json(FloatToDouble(value));
}

Json WriteDouble(double value) {
    if (!std::isfinite(value)) return Json(nullptr);
    return Json(value);
}

Json WriteDateTime(TimePoint value) { return Json(FormatDateTime(value)); }

Json WriteZonedDateTime(const DateTime& value) { return Json(FormatDateTime(value)); }

Json WriteNamedEnum(std::int64_t value, std::span<const EnumEntryView> members, EnumRule rule) {
    const EnumEntryView* entry = FindByValue(members, value);
    // A value without a listed member is still written, as its plain number, rather than failing
    // the whole record.
    if (entry == nullptr) return Json(value);
    switch (rule) {
        case EnumRule::Camel:
            return Json(CamelCase(entry->Text));
        case EnumRule::LowerFirst:
            return Json(LowerFirst(entry->Text));
        // EnumRule::Name ends up here and keeps the text as declared.
        default:
            return Json(std::string(entry->Text));
    }
}

Json WriteTextEnum(std::int64_t value, std::span<const EnumEntryView> texts) {
    const EnumEntryView* entry = FindByValue(texts, value);
    if (entry == nullptr) return Json(std::to_string(value));
    return Json(std::string(entry->Text));
}

// ReadRecord passes one past its last match as hint, so keys in declaration order are found at the
// first comparison. A hint equal to count is valid and leaves the work to the second loop.
std::size_t FindKey(const std::string_view* keys, std::size_t count, std::string_view key, std::size_t hint) {
    for (std::size_t i = hint; i < count; ++i) {
        if (keys[i] == key) return i;
    }
    // Wraps round to the keys before hint. With keys a, b, c and hint 2, looking up a tests c,
    // then a. This also finds a repeated key again.
    for (std::size_t i = 0; i < hint && i < count; ++i) {
        if (keys[i] == key) return i;
    }
    return count;
}

}  // namespace vxc::platform::json::detail
