/*
 * Runs a server as a child process over two pipes, one to its standard input and one from its
 * output. Start forks it, then ReadAddress takes the first output line on the calling thread; only
 * after that succeeds does a reader thread take over the same descriptor, so the two never read at
 * once. Stop undoes this in order: input, child, thread, output. Start calls it both before a new
 * child and after a failed address, so one object can be started again.
 */
#include "app/DevServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace vxc::app {

namespace {

constexpr const char* ADDRESS_PREFIX = "http://127.0.0.1:";
constexpr std::chrono::milliseconds EXIT_POLL{10};

void CloseFd(int& fd) {
    // Resetting the caller's descriptor to -1 makes a second call harmless; Stop relies on this
    // when it closes _stdin twice.
    if (fd >= 0) close(fd);
    fd = -1;
}

// Waits for the child to end, up to `grace`; true when it has (and is reaped).
bool WaitExit(pid_t pid, std::chrono::milliseconds grace) {
    // Polls because waitpid has no timeout. A grace of 2000 ms gives 201 checks, from 0 to 2000 in
    // steps of 10.
    for (auto waited = std::chrono::milliseconds(0); waited <= grace; waited += EXIT_POLL) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to reap, which counts as ended.
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        std::this_thread::sleep_for(EXIT_POLL);
    }
    return false;
}

}  // namespace

DevServerProcess::~DevServerProcess() { Stop(); }

std::filesystem::path DevServerProcess::BesideExecutable(const std::filesystem::path& executable) {
    std::error_code ignored;
    // The link names the real binary even when argv[0] is a bare name found through PATH; the
    // argument is only the fallback.
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ignored);
    if (self.empty()) self = std::filesystem::absolute(executable, ignored);
    return self.parent_path() / EXECUTABLE_NAME;
}

bool DevServerProcess::Start(const std::filesystem::path& executable,
                             const std::vector<std::string>& arguments, const std::filesystem::path& log,
                             std::string& error) {
    // Also joins an old reader: assigning to a joinable std::thread would terminate the program.
    Stop();
    if (access(executable.c_str(), X_OK) != 0) {
        error = "the development server was not found at " + executable.string();
        return false;
    }
    int input[2];
    int output[2];
    // Close-on-exec keeps the child from holding the write end of its own input, which would hide
    // the end of file from it. The dup2 copies stay open across exec.
    if (pipe2(input, O_CLOEXEC) != 0) {
        error = std::string("cannot start the development server: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        error = std::string("cannot start the development server: ") + std::strerror(errno);
        close(input[0]);
        close(input[1]);
        return false;
    }
    std::vector<std::string> words = {executable.string(), "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers refer into `words`, which must not change from here on. Building them before
    // the fork keeps allocation out of the child.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // The child: only async-signal-safe calls until exec.
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        execv(argv[0], argv.data());
        // The pipe closes with the child, so a failed exec reaches ReadAddress as an early end of
        // output.
        _exit(127);
    }
    close(input[0]);
    // While the parent held this write end, reading the output would never reach its end.
    close(output[1]);
    if (pid < 0) {
        error = std::string("cannot start the development server: ") + std::strerror(errno);
        close(input[1]);
        close(output[0]);
        return false;
    }
    _pid = pid;
    _stdin = input[1];
    _output = output[0];
    if (!ReadAddress(error)) {
        Stop();
        return false;
    }
    // Everything after the address goes to the log, until the child closes its output.
    _reader = std::thread([fd = _output, log] {
        std::ofstream file(log, std::ios::app);
        char buffer[4096];
        for (;;) {
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            // Without a usable log file the output is still read and dropped.
            if (file) file.write(buffer, got).flush();
        }
    });
    return true;
}

bool DevServerProcess::ReadAddress(std::string& error) {
    std::string line;
    // One deadline covers the whole line, so bytes that trickle in do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + START_TIMEOUT;
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "the development server printed no address within " +
                    std::to_string(START_TIMEOUT.count()) + " s";
            return false;
        }
        pollfd ready{_output, POLLIN, 0};
        int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) continue;
        // One byte at a time, so nothing after the first line is taken from the log's share.
        char c;
        ssize_t got = read(_output, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            error = "the development server exited before it printed its address";
            return false;
        }
        line += c;
        if (line.size() > 1024) break;
    }
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(ADDRESS_PREFIX, 0) != 0 || line.size() == std::strlen(ADDRESS_PREFIX)) {
        error = "the development server printed no loopback address: \"" + line.substr(0, 200) + "\"";
        return false;
    }
    _address = line;
    return true;
}

void DevServerProcess::Stop(std::chrono::milliseconds grace) {
    if (_pid > 0) {
        CloseFd(_stdin);  // the server's own way out
        if (!WaitExit(_pid, grace)) {
            kill(_pid, SIGTERM);
            if (!WaitExit(_pid, grace)) {
                kill(_pid, SIGKILL);
                WaitExit(_pid, grace);
            }
        }
        _pid = -1;
    }
    CloseFd(_stdin);
    // Joined before _output closes, because the thread still reads that descriptor by number.
    if (_reader.joinable()) _reader.join();  // ends at the child's end of output
    CloseFd(_output);
    _address.clear();
}

}  // namespace vxc::app
