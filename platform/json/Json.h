#pragma once
// The JSON value every record maps to and from: nlohmann's ordered_json, so an object keeps its
// members in the order they were written (declaration order) or read (text order).

#include <nlohmann/json.hpp>

namespace vxc::platform::json {

using Json = nlohmann::ordered_json;

}  // namespace vxc::platform::json
