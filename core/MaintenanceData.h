#pragma once
// The server's maintenance window. Only its identity is used so far; its members come with the maintenance
// fetch.

namespace vxc {

struct MaintenanceData {};

}  // namespace vxc
