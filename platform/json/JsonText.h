#pragma once
// JSON text in and out.
//
// Dump writes compact text (no blanks), members in the value's order, numbers as NumberText.h
// describes (5.0 as "5.0"; NaN and infinity as null). Texts are written as they are except for
// the escapes JSON needs (quotation mark, reverse solidus, control characters); bytes that are
// not valid UTF-8 are written as U+FFFD, so the output is always valid JSON.
//
// Parse reads a text: white space only or nothing gives no value (Result::None); a malformed text
// fails with the parser's description of where, and so does nesting deeper than MAX_DEPTH (so a
// hostile reply cannot exhaust the stack of code that walks the value). Object members keep the
// text's order; a repeated key is kept twice.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/json/Result.h"

namespace vxc::platform::json {

inline constexpr std::size_t MAX_DEPTH = 512;

std::string Dump(const Json& value);
void AppendDump(std::string& out, const Json& value);

Result<Json> Parse(std::string_view text);

// True for a text of JSON white space only (space, tab, line feed, carriage return), or empty.
bool IsBlank(std::string_view text);

}  // namespace vxc::platform::json
