#pragma once
// One change of a collection between two of its snapshots.

#include "platform/docdb/DocumentSnapshot.h"

namespace vxc::platform::docdb {

enum class DocumentChangeType { Added, Modified, Removed };

struct DocumentChange {
    DocumentChangeType type = DocumentChangeType::Added;
    // Added and Modified: the document as it is now. Removed: the document as it was last
    // seen, before it went (so `exists` is true and `data` is its last content).
    DocumentSnapshot document;
};

}  // namespace vxc::platform::docdb
