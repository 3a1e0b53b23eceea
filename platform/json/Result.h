#pragma once
// Outcome of reading JSON: a value, no value (the text was empty, white space or the JSON null),
// or a failure with a message that names where the input went wrong.

#include <optional>
#include <string>
#include <utility>

namespace vxc::platform::json {

template <class T>
class Result {
public:
    Result(T value) : _value(std::move(value)) {}

    // The input held no record: not an error.
    static Result None() { return Result(); }
    static Result Failure(std::string error) {
        Result result;
        result._failed = true;
        result._error = std::move(error);
        return result;
    }

    // True unless reading failed (a value or no value).
    bool Ok() const { return !_failed; }
    bool Failed() const { return _failed; }
    bool HasValue() const { return _value.has_value(); }
    explicit operator bool() const { return HasValue(); }
    // Empty unless Failed().
    const std::string& Error() const { return _error; }

    // Precondition HasValue(); throws std::bad_optional_access otherwise.
    T& Value() & { return _value.value(); }
    const T& Value() const& { return _value.value(); }
    T&& Value() && { return std::move(_value.value()); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    // The value, or nothing for no value and for a failure.
    std::optional<T>& Optional() & { return _value; }
    const std::optional<T>& Optional() const& { return _value; }
    std::optional<T> Optional() && { return std::move(_value); }

private:
    Result() = default;

    std::optional<T> _value;
    std::string _error;
    bool _failed = false;
};

}  // namespace vxc::platform::json
