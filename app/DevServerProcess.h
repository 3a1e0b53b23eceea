#pragma once
// DevServerProcess: the development game server as a child process on a free loopback port.
// The child prints the address it listens on as its first line; the rest of its output goes
// to a log file, read as it comes so the child can never stall on a full pipe. The child's
// standard input is a pipe held here: the server exits when it closes, so a client that is
// killed leaves no server behind. Stop (and the destructor) closes it, then ends the child
// by its pid.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace vxc::app {

class DevServerProcess {
public:
    static constexpr const char* EXECUTABLE_NAME = "vxc-devserver";
    static constexpr std::chrono::seconds START_TIMEOUT{10};
    // How long the child has to end after its input closes, and again after SIGTERM.
    static constexpr std::chrono::milliseconds EXIT_GRACE{2000};

    DevServerProcess() = default;
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // The server beside the running executable.
    static std::filesystem::path BesideExecutable(const std::filesystem::path& executable);

    // Starts `executable` with "--port 0" and `arguments`, waits for its address and sends
    // the rest of its output to `log`. False, with the reason in `error`, when it is missing,
    // exits or prints no address in time (the child is then ended).
    bool Start(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
               const std::filesystem::path& log, std::string& error);
    void Stop(std::chrono::milliseconds grace = EXIT_GRACE);

    bool Running() const { return _pid > 0; }
    pid_t pid() const { return _pid; }
    // "http://127.0.0.1:PORT"
    const std::string& address() const { return _address; }

private:
    bool ReadAddress(std::string& error);

    pid_t _pid = -1;
    int _stdin = -1;
    int _output = -1;
    std::string _address;
    std::thread _reader;
};

}  // namespace vxc::app
