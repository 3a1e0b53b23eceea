#pragma once
// A collection as the database held it at one moment, with what changed since the
// listener's previous snapshot.

#include <string>
#include <vector>

#include "platform/docdb/DocumentChange.h"
#include "platform/docdb/DocumentSnapshot.h"

namespace vxc::platform::docdb {

struct CollectionSnapshot {
    // The collection path, "reactions/m1/items".
    std::string path;
    // Every document of the collection (not of its sub-collections), ordered by id.
    std::vector<DocumentSnapshot> documents;
    // Since the listener's previous snapshot; the first snapshot lists every document as
    // Added.
    std::vector<DocumentChange> changes;
};

}  // namespace vxc::platform::docdb
