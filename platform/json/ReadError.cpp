/*
 * Keeps an error's path and its full text in step as enclosing keys and indexes are put in front.
 */
#include "platform/json/ReadError.h"

namespace vxc::platform::json {

ReadError::ReadError(std::string detail) : _detail(std::move(detail)), _message(_detail) {}

void ReadError::AddKey(std::string_view key) { Prepend(std::string(key)); }

void ReadError::AddIndex(std::size_t index) {
    std::string step(1, '[');
    step += std::to_string(index);
    step += ']';
    Prepend(std::move(step));
}

void ReadError::Prepend(std::string step) {
    // "hp" then index 2 gives "[2].hp"; "aliens" then gives "aliens[2].hp", as no dot precedes a
    // bracket.
    if (!_path.empty() && _path.front() != '[') step += '.';
    _path.insert(0, step);
    _message = _path + ": " + _detail;
}

}  // namespace vxc::platform::json
