/*
 * Holds the process's single credential store in a function-local static, created in memory on
 * first use and replaced by Set.
 */
#include "core/SecureStorage.h"

#include "platform/credentials/InMemoryCredentialStore.h"

namespace vxc {
namespace {

std::unique_ptr<platform::credentials::CredentialStore>& Current() {
    static std::unique_ptr<platform::credentials::CredentialStore> store =
        std::make_unique<platform::credentials::InMemoryCredentialStore>();
    return store;
}

}  // namespace

// Set destroys the previous store, so a reference obtained here must not be kept across a call to
// it.
platform::credentials::CredentialStore& SecureStorage::Store() { return *Current(); }

void SecureStorage::Set(std::unique_ptr<platform::credentials::CredentialStore> store) {
    Current() = store ? std::move(store) : std::make_unique<platform::credentials::InMemoryCredentialStore>();
}

}  // namespace vxc
