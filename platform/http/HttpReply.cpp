/*
 * Maps each failure kind to a fixed name; the returned views point at string literals, so they
 * stay valid for the whole run.
 */
#include "platform/http/HttpReply.h"

namespace vxc::platform::http {

std::string_view HttpFailureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "None";
        case HttpFailure::Connection:
            return "Connection";
        case HttpFailure::NameResolution:
            return "NameResolution";
        case HttpFailure::Timeout:
            return "Timeout";
        case HttpFailure::Body:
            return "Body";
        case HttpFailure::InvalidRequest:
            return "InvalidRequest";
        case HttpFailure::Cancelled:
            return "Cancelled";
    }
    // Reached only by a value outside the enumerators above, such as one cast from an integer.
    return "Unknown";
}

}  // namespace vxc::platform::http
