#pragma once
// The protected store of secrets: the password the player typed and the account's tokens.
// Kept apart from the plain preference store. Implementations never log a value, in whole
// or in part; keys may be logged.
//
// Main thread only.

#include <optional>
#include <string>

namespace vxc::platform::credentials {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Set, Remove and Clear return false when the change could not be made lasting; the
    // change still holds for this run (Get sees it).
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual bool Remove(const std::string& key) = 0;
    virtual bool Clear() = 0;
    // Waits until every change so far is lasting (sign-out and quit call it). False when the
    // last write failed.
    virtual bool Flush() { return true; }
};

}  // namespace vxc::platform::credentials
