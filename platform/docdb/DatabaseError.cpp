/*
 * Maps each listed error code to a fixed name. The names are string literals, so the pointer stays
 * valid and must not be freed.
 */
#include "platform/docdb/DatabaseError.h"

namespace vxc::platform::docdb {

const char* ToString(DatabaseErrorCode code) {
    switch (code) {
        case DatabaseErrorCode::InvalidArgument:
            return "InvalidArgument";
        case DatabaseErrorCode::InvalidToken:
            return "InvalidToken";
        case DatabaseErrorCode::NotSignedIn:
            return "NotSignedIn";
        case DatabaseErrorCode::PermissionDenied:
            return "PermissionDenied";
        case DatabaseErrorCode::Unavailable:
            return "Unavailable";
    }
    // Reached only by a value that matches no case above.
    return "Unknown";
}

}  // namespace vxc::platform::docdb
