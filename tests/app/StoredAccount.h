#pragma once
// Accounts of the development server for the app tests: a test's own requests to the server,
// and an onboarded account stored in a data folder as a signed-in player's is kept, so that vxc
// started on that folder signs in automatically.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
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

// One request to the server at `address`, with the bearer token when one is given; expects 200
// and hands back the parsed body.
inline nlohmann::json CallDevServer(const std::string& address, const std::string& access,
                                    const std::string& method, const std::string& path,
                                    const nlohmann::json& body = nlohmann::json::object()) {
    httplib::Client client(address);
    httplib::Headers headers;
    if (!access.empty()) headers.emplace("Authorization", "Bearer " + access);
    httplib::Result reply = method == "GET"      ? client.Get(path.c_str(), headers)
                            : method == "DELETE" ? client.Delete(path.c_str(), headers)
                            : method == "PATCH"
                                ? client.Patch(path.c_str(), headers, body.dump(), "application/json")
                                : client.Post(path.c_str(), headers, body.dump(), "application/json");
    EXPECT_TRUE(reply && reply->status == 200)
        << method << " " << path << ": " << (reply ? reply->body : "no answer");
    return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
}

// Registers an onboarded account on the server and stores its refresh token in `data`; hands
// back its access token.
inline std::string StoreOnboardedAccount(const std::string& address, const std::filesystem::path& data,
                                         const std::string& email) {
    CallDevServer(address, "", "POST", "/user/email/register/request/", {{"email", email}});
    const std::string code = CallDevServer(address, "", "GET", "/control/mailbox?email=" + email).value("code", "");
    const nlohmann::json account = CallDevServer(address, "", "POST", "/user/email/register/",
                                                 {{"email", email}, {"code_candidate", code}, {"password", "a-password-1"}});
    const std::string access = account.value("access", "");
    CallDevServer(address, access, "PATCH", "/user/username/", {{"username", "Ann"}});
    CallDevServer(address, access, "PATCH", "/user/region/", {{"region", "EUROPE"}});
    CallDevServer(address, access, "POST", "/matches/aliens/onboarding/save/", {{"alien", "gatear"}});
    CallDevServer(address, access, "PATCH", "/user/onboarded/", {{"onboarded", true}});
    StoreRefreshToken(data, account.value("refresh", ""));
    return access;
}

}  // namespace vxc::testing
