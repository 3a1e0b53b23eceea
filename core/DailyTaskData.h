#pragma once
// The player's daily tasks. Only its identity is used so far; its members come with the daily-tasks fetch.

namespace vxc {

struct DailyTaskData {};

}  // namespace vxc
