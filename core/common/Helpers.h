#pragma once
// Input validators, colour and duration texts, and list mapping shared by many screens.
// Every operation is a pure function.

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ui/Color.h"

namespace vxc {

namespace helpers_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

// A list or callback counts as missing when it is nullptr, a null pointer, an empty optional
// or an empty std::function. Anything else (a vector, a lambda) is present.
template <class T>
constexpr bool IsMissing(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_null_pointer_v<U>) {
        return true;
    } else if constexpr (std::is_pointer_v<U>) {
        return value == nullptr;
    } else if constexpr (IsOptional<U>::value) {
        return !value.has_value();
    } else if constexpr (IsStdFunction<U>::value) {
        return !value;
    } else {
        return false;
    }
}

template <class T>
constexpr decltype(auto) Deref(T&& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<U> || IsOptional<U>::value) {
        return *value;
    } else {
        return std::forward<T>(value);
    }
}

}  // namespace helpers_detail

class Helpers final {
public:
    Helpers() = delete;

    // The validators decode the text as UTF-8 and count characters (code points); a text that
    // is empty or not valid UTF-8 is never valid. A line feed is never accepted, not even as
    // the last character.
    //
    // White space, for the e-mail check: U+0009-000D, U+0020, U+0085, U+00A0, U+1680,
    // U+2000-200A, U+2028, U+2029, U+202F, U+205F, U+3000.

    // One or more characters that are neither "@" nor white space, an "@", then one or more
    // such characters, a ".", and one or more such characters (dots may stand anywhere after
    // the "@", so several dotted labels pass).
    static bool IsValidEmail(std::string_view email);
    // At least 8 characters, none a line feed, among them a letter a-z, a letter A-Z and a
    // digit 0-9. Any other character is allowed.
    static bool IsValidPassword(std::string_view password);
    // 1 to 16 characters, each a-z, A-Z, 0-9 or "-".
    static bool IsValidUsername(std::string_view username);

    // Eight upper-case hex digits, red first, no "#". Each channel is multiplied by 255,
    // truncated toward zero and cut to its low 8 bits, so values outside 0..1 wrap
    // (2.0 gives FE, -0.5 gives 81). NaN counts 0; values beyond the 32-bit range saturate.
    static std::string ToHexString(const engine::Color& color);

    // A duration in words: "59 seconds", "1 minute 1 second", "2 hours 2 minutes". From an
    // hour on, leftover seconds are dropped. Negative counts read as seconds ("-5 seconds").
    static std::string FormatTime(int seconds);

    // For each index below the smaller count, calls assignAction(targets[i], values[i]); then
    // disableAction(target) for every further target. Does nothing when targets, values or
    // assignAction is missing (nullptr, a null pointer, an empty optional or an empty
    // std::function); a missing disableAction is skipped. Lists are any forward ranges,
    // possibly behind a pointer or an optional.
    template <class Targets, class Values, class Assign, class Disable = std::nullptr_t>
    static void AssignValues(Targets&& targets, const Values& values, const Assign& assignAction,
                             const Disable& disableAction = nullptr) {
        using helpers_detail::Deref;
        using helpers_detail::IsMissing;
        if (IsMissing(targets) || IsMissing(values) || IsMissing(assignAction)) return;
        auto&& targetList = Deref(targets);
        const auto& valueList = Deref(values);
        auto target = std::begin(targetList);
        auto value = std::begin(valueList);
        for (; target != std::end(targetList) && value != std::end(valueList); ++target, ++value) {
            std::invoke(assignAction, *target, *value);
        }
        if constexpr (!std::is_null_pointer_v<Disable>) {
            if (IsMissing(disableAction)) return;
            for (; target != std::end(targetList); ++target) std::invoke(disableAction, *target);
        }
    }

    // A new list of transformFunc applied to each value, in order; empty when values or
    // transformFunc is missing (as for AssignValues).
    template <class Values, class Func>
    static auto MapList(const Values& values, const Func& transformFunc) {
        using helpers_detail::Deref;
        using helpers_detail::IsMissing;
        using Element = decltype(*std::begin(Deref(values)));
        using Result = std::decay_t<std::invoke_result_t<const Func&, Element>>;
        std::vector<Result> result;
        if (IsMissing(values) || IsMissing(transformFunc)) return result;
        for (const auto& value : Deref(values)) result.push_back(std::invoke(transformFunc, value));
        return result;
    }
};

}  // namespace vxc
