#pragma once
// SecureStorage: the process-wide protected credential store, where the typed password and the
// account's tokens live (never in the preference store). The app sets the file-backed store of the data
// directory; tests set an in-memory one. Until Set, an in-memory store stands in. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/credentials/CredentialStore.h"

namespace vxc {

class SecureStorage final {
public:
    SecureStorage() = delete;

    static platform::credentials::CredentialStore& Store();
    // Null restores the in-memory stand-in.
    static void Set(std::unique_ptr<platform::credentials::CredentialStore> store);

    // Keeps `value` under `key`, or removes the key when there is no value. A change that could
    // not be made lasting is logged as an error naming the caller ("[Class] Operation") and the
    // key, never the value; it still holds for this run.
    static void Keep(std::string_view caller, const std::string& key,
                     const std::optional<std::string>& value);
};

}  // namespace vxc
