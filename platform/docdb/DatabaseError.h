#pragma once
// The one error type of the document database: the fault of a failed task and the error
// handed to a listener. Messages name the operation and the path, never a token or data.

#include <stdexcept>
#include <string>

namespace vxc::platform::docdb {

enum class DatabaseErrorCode {
    InvalidArgument,   // malformed path, data that is not a JSON object
    InvalidToken,      // sign-in refused the custom token
    NotSignedIn,       // the operation needs a signed-in user
    PermissionDenied,  // the database refused the signed-in user
    Unavailable,       // the database closed or cannot be reached
};

const char* ToString(DatabaseErrorCode code);

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(DatabaseErrorCode code, const std::string& message)
        : std::runtime_error(message), _code(code) {}

    DatabaseErrorCode Code() const { return _code; }

private:
    DatabaseErrorCode _code;
};

}  // namespace vxc::platform::docdb
