#pragma once
// A credential store that keeps its values in memory only, for tests.

#include <map>

#include "platform/credentials/CredentialStore.h"

namespace vxc::platform::credentials {

class InMemoryCredentialStore final : public CredentialStore {
public:
    bool Set(const std::string& key, const std::string& value) override;
    std::optional<std::string> Get(const std::string& key) const override;
    bool Remove(const std::string& key) override;
    bool Clear() override;

private:
    std::map<std::string, std::string> _values;
};

}  // namespace vxc::platform::credentials
