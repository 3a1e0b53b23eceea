#pragma once
// Puts an account's refresh token into a data folder as a signed-in player's is kept, so that
// vxc started on that folder signs in automatically.

#include <filesystem>
#include <memory>
#include <string>

#include "core/persistence/RefreshTokenData.h"
#include "core/persistence/SecureStorage.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "platform/credentials/FileCredentialStore.h"

namespace vxc::testing {

inline void StoreRefreshToken(const std::filesystem::path& data, const std::string& refreshToken) {
    namespace fs = std::filesystem;
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_all);
    const fs::path before = engine::Application::PersistentDataPath();
    engine::Application::SetPersistentDataPath(data);
    {
        engine::Engine engine(std::make_unique<engine::ManualClock>(0.02));
        SecureStorage::Set(std::make_unique<platform::credentials::FileCredentialStore>(
            data / platform::credentials::FileCredentialStore::FILE_NAME));
        RefreshTokenData::SaveRefreshTokenData({refreshToken});
        SecureStorage::Set(nullptr);
    }
    engine::Application::SetPersistentDataPath(before);
}

}  // namespace vxc::testing
