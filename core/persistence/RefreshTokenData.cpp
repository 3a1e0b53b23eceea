/*
 * Splits the record over two stores and joins it again on load. The preference key decides whether
 * a record exists: without it, load returns an empty token and does not consult the credential
 * store.
 */
#include "core/persistence/RefreshTokenData.h"

#include "core/common/GlobalConstants.h"
#include "core/persistence/PrefsHandler.h"
#include "core/persistence/SecureStorage.h"

namespace vxc {

void RefreshTokenData::SaveRefreshTokenData(const RefreshTokenData& data) {
    SecureStorage::Keep("[RefreshTokenData] SaveRefreshTokenData", TOKEN_CREDENTIAL_KEY, data.RefreshToken);
    RefreshTokenData stored = data;
    // Must come before SaveData, which writes the field as plain JSON text.
    stored.RefreshToken.clear();
    PrefsHandler::SaveData(GlobalConstants::PrefKeyStorage::REFRESH_TOKEN_KEY, stored);
}

RefreshTokenData RefreshTokenData::LoadRefreshTokenData() {
    auto data =
        PrefsHandler::TryLoadData<RefreshTokenData>(GlobalConstants::PrefKeyStorage::REFRESH_TOKEN_KEY);
    if (!data) return RefreshTokenData{};
    // If the credential store has no token, the text read from the preferences stays.
    if (auto token = SecureStorage::Store().Get(TOKEN_CREDENTIAL_KEY)) data->RefreshToken = std::move(*token);
    return std::move(*data);
}

void RefreshTokenData::DeleteRefreshTokenData() {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::REFRESH_TOKEN_KEY);
    SecureStorage::Keep("[RefreshTokenData] DeleteRefreshTokenData", TOKEN_CREDENTIAL_KEY, std::nullopt);
}

}  // namespace vxc
