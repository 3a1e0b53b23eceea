#pragma once
// One document as the database held it at one moment.

#include <nlohmann/json.hpp>
#include <string>

namespace vxc::platform::docdb {

struct DocumentSnapshot {
    // False when no document stands at the path (never written, or deleted).
    bool exists = false;
    // The last path segment: "m1" for "matches/m1".
    std::string id;
    // The full path, "matches/m1".
    std::string path;
    // The document's fields, in the order they were written; an empty object when the
    // document does not exist.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
};

}  // namespace vxc::platform::docdb
