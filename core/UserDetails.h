#pragma once
// The signed-in user's details. Only its identity is used so far; its members come with the user-detail
// fetch.

namespace vxc {

struct UserDetails {};

}  // namespace vxc
