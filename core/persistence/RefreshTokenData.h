#pragma once
// The refresh token that the hosting page of the web build hands over, kept for the menu's
// automatic sign-in. The preference key "RefreshTokenData" holds the record with the token
// blanked ({"RefreshToken":""}); the token itself lives in the protected credential store under
// TOKEN_CREDENTIAL_KEY. Load assembles the record from both.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct RefreshTokenData {
    static constexpr char TOKEN_CREDENTIAL_KEY[] = "RefreshTokenData.RefreshToken";

    std::string RefreshToken;

    // Stores the record, also with an empty token.
    static void SaveRefreshTokenData(const RefreshTokenData& data);
    // The stored record; a new one (empty token) when the preference key is absent or cannot be
    // read.
    static RefreshTokenData LoadRefreshTokenData();
    // Deletes the preference key and the kept token.
    static void DeleteRefreshTokenData();

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("RefreshToken", &RefreshTokenData::RefreshToken)};
    }
};

}  // namespace vxc
