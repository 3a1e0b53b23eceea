/*
 * Owns the one credential store that callers share, starting with an in-memory one until Set
 * replaces it.
 */
#include "core/persistence/SecureStorage.h"

#include "engine/Log.h"
#include "platform/credentials/InMemoryCredentialStore.h"

namespace vxc {
namespace {

// Returns the owning pointer by reference so that Set can swap the store in place.
std::unique_ptr<platform::credentials::CredentialStore>& Current() {
    static std::unique_ptr<platform::credentials::CredentialStore> store =
        std::make_unique<platform::credentials::InMemoryCredentialStore>();
    return store;
}

}  // namespace

platform::credentials::CredentialStore& SecureStorage::Store() { return *Current(); }

void SecureStorage::Set(std::unique_ptr<platform::credentials::CredentialStore> store) {
    // Null brings a fresh in-memory store, so Store() has an object to dereference. The previous
    // store is destroyed, so references to it must not be kept.
    Current() = store ? std::move(store) : std::make_unique<platform::credentials::InMemoryCredentialStore>();
}

void SecureStorage::Keep(std::string_view caller, const std::string& key,
                         const std::optional<std::string>& value) {
    // An empty string is still stored; only nullopt removes the key.
    const bool lasting = value ? Store().Set(key, *value) : Store().Remove(key);
    if (!lasting) {
        engine::Debug::LogError(std::string(caller) + ": \"" + key + "\" could not be " +
                                (value ? "kept" : "removed") + " lastingly");
    }
}

}  // namespace vxc
