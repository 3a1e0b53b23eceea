/*
 * Answers from a map alone, so a change takes effect at once and returns true, even when the
 * removed key was absent. Unlike the file store, Set accepts text that is not valid UTF-8.
 */
#include "platform/credentials/InMemoryCredentialStore.h"

namespace vxc::platform::credentials {

bool InMemoryCredentialStore::Set(const std::string& key, const std::string& value) {
    _values[key] = value;
    return true;
}

std::optional<std::string> InMemoryCredentialStore::Get(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end()) return std::nullopt;
    return found->second;
}

bool InMemoryCredentialStore::Remove(const std::string& key) {
    _values.erase(key);
    return true;
}

bool InMemoryCredentialStore::Clear() {
    _values.clear();
    return true;
}

}  // namespace vxc::platform::credentials
