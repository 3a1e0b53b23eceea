#pragma once
// SecureStorage: the process-wide protected credential store, where the typed password lives
// (never in the preference store). The app sets the file-backed store of the data directory;
// tests set an in-memory one. Until Set, an in-memory store stands in. Main thread only.

#include <memory>

#include "platform/credentials/CredentialStore.h"

namespace vxc {

class SecureStorage final {
public:
    SecureStorage() = delete;

    static platform::credentials::CredentialStore& Store();
    // Null restores the in-memory stand-in.
    static void Set(std::unique_ptr<platform::credentials::CredentialStore> store);
};

}  // namespace vxc
