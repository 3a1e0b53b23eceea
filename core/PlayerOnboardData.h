#pragma once
// The signed-in account record. So far only its stored copies: the record under
// "PlayerOnboardData", the typed e-mail under "Email" and the typed password in the protected
// credential store under "Password". Deleting an absent entry does nothing.

namespace vxc {

struct PlayerOnboardData {
    static void DeletePlayerOnboardData();
    static void DeleteEmailData();
    static void DeletePasswordData();
};

}  // namespace vxc
