#pragma once
// Engine fixture for client-state tests: a fresh data directory for the preference store, an
// in-memory credential store, the device stand-ins at their defaults, and the client's scenes
// registered (empty).

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/persistence/SecureStorage.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "tests/support/ClientScenes.h"
#include "tests/support/EngineFixture.h"

namespace vxc::testing {

class StateFixture : public EngineFixture {
protected:
    StateFixture() {
        engine::Device::Reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "vxc-state-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _dataDir = pattern;
        engine::Application::SetPersistentDataPath(_dataDir);
        auto credentials = std::make_unique<platform::credentials::InMemoryCredentialStore>();
        _credentials = credentials.get();
        SecureStorage::Set(std::move(credentials));
        RegisterClientScenes();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SecureStorage::Set(nullptr);
        engine::Device::Reset();
        std::filesystem::remove_all(_dataDir);
    }

    platform::credentials::CredentialStore& credentials() { return *_credentials; }
    const std::filesystem::path& dataDir() const { return _dataDir; }

private:
    std::filesystem::path _dataDir;
    platform::credentials::CredentialStore* _credentials = nullptr;
};

}  // namespace vxc::testing
