#pragma once
// VXCSettings: the settings asset "VXCSettings" (assets/VXCSettings.json): the environment the
// build talks to, the API mocking switch, the game server's base URL and the web domain per
// environment, and the signing key of the device-metadata token.
//
// Asset keys: "_currentEnvironment" (Test 0, Stage 1, Production 2: the number or the name),
// "_enableAPIMocking", "APIEndpoints" and "EnvironmentDomains" (designer tables, environment
// number to text), "DeviceTokenSigningKey", and the request time-outs
// "RequestConnectTimeoutSeconds" and "RequestTimeoutSeconds" (10 and 30 when absent), and the
// sign-in settings "TelegramBotName", "TelegramAuthServiceUrl" (the sign-in service's address,
// without a trailing "/"), "GameWebsiteUrl" (the web site that hosts the sign-in redirect
// pages, without a trailing "/") and "DeepLinkSchema" (the scheme of the app's deep links). Request
// paths, which begin with "/", are appended to the base URL. Construction leaves both tables
// empty.
//
// The signing key is a secret: nothing logs it; it is only handed to the token signer.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/assets/DesignerTable.h"
#include "platform/json/EnumTable.h"
#include "platform/json/Field.h"

namespace vxc {

class VXCSettings {
public:
    static constexpr char ASSET_NAME[] = "VXCSettings";
    static constexpr char ERROR_NOT_CONFIGURED[] = "API endpoint not configured for environment: ";

    enum class Environment : std::int32_t { Test = 0, Stage = 1, Production = 2 };

    DesignerTable<Environment, std::string> APIEndpoints;
    DesignerTable<Environment, std::string> EnvironmentDomains;

    // The asset read from the assets folder; throws AssetError when it cannot be read.
    static VXCSettings Load();
    // An environment's base URL held in memory, which every later Load gives in place of the
    // asset's entry (the app's own development server on a port of the moment); the asset is
    // not rewritten. An empty URL drops it.
    static void SetAPIEndpointOverride(Environment environment, std::string baseUrl);

    Environment CurrentEnvironment() const { return _currentEnvironment; }
    bool EnableAPIMocking() const { return _enableAPIMocking; }

    // The web domain of the environment; when the table has none, logs the error
    // "API endpoint not configured for environment: <member name>" and gives "".
    std::string GetDomainByEnvironment(Environment environment) const;
    std::string GetCurrentDomain() const;

    // The base URL of the environment. A missing or empty entry throws std::out_of_range
    // "API endpoint not configured for environment: <member name>" (nothing is logged).
    const std::string& GetAPIEndpoint(Environment environment) const;
    const std::string& GetCurrentAPIEndpoint() const { return GetAPIEndpoint(_currentEnvironment); }

    const std::string& DeviceTokenSigningKey() const { return _deviceTokenSigningKey; }

    const std::string& TelegramBotName() const { return _telegramBotName; }
    const std::string& TelegramAuthServiceUrl() const { return _telegramAuthServiceUrl; }
    const std::string& GameWebsiteUrl() const { return _gameWebsiteUrl; }
    const std::string& DeepLinkSchema() const { return _deepLinkSchema; }

    // The key with which the development app store signs its receipts and the development game
    // server checks them ("StoreReceiptSigningKey"); a secret like the token signing key.
    const std::string& StoreReceiptSigningKey() const { return _storeReceiptSigningKey; }

    // Bounds of one server request attempt, in seconds: connecting, and the whole exchange.
    double RequestConnectTimeoutSeconds() const { return _requestConnectTimeoutSeconds; }
    double RequestTimeoutSeconds() const { return _requestTimeoutSeconds; }

    friend constexpr auto EnumMembers(Environment) {
        using enum Environment;
        return platform::json::EnumTable<Environment>(
            {{Test, "Test"}, {Stage, "Stage"}, {Production, "Production"}});
    }

    static constexpr auto Fields() {
        using namespace platform::json;
        using R = VXCSettings;
        return std::tuple{Field("_currentEnvironment", &R::_currentEnvironment, EnumRule::Name),
                          Field("_enableAPIMocking", &R::_enableAPIMocking),
                          Field("APIEndpoints", &R::APIEndpoints),
                          Field("EnvironmentDomains", &R::EnvironmentDomains),
                          Field("DeviceTokenSigningKey", &R::_deviceTokenSigningKey),
                          Field("RequestConnectTimeoutSeconds", &R::_requestConnectTimeoutSeconds),
                          Field("RequestTimeoutSeconds", &R::_requestTimeoutSeconds),
                          Field("TelegramBotName", &R::_telegramBotName),
                          Field("TelegramAuthServiceUrl", &R::_telegramAuthServiceUrl),
                          Field("GameWebsiteUrl", &R::_gameWebsiteUrl),
                          Field("DeepLinkSchema", &R::_deepLinkSchema),
                          Field("StoreReceiptSigningKey", &R::_storeReceiptSigningKey)};
    }

private:
    Environment _currentEnvironment = Environment::Test;
    bool _enableAPIMocking = false;
    std::string _deviceTokenSigningKey;
    double _requestConnectTimeoutSeconds = 10.0;
    double _requestTimeoutSeconds = 30.0;
    std::string _telegramBotName;
    std::string _telegramAuthServiceUrl;
    std::string _gameWebsiteUrl;
    std::string _deepLinkSchema;
    std::string _storeReceiptSigningKey;
};

}  // namespace vxc
