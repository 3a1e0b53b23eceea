#pragma once
// Atomic whole-file writes done on a worker thread, so that saving never waits on the disk.
//
// - Write queues the new contents of a file and returns at once; the caller hands over a
//   function that makes the text (on the worker), so it only copies its data. What is
//   queued for a file and not yet begun is replaced by a newer write: a burst of saves
//   costs one or two writes, and the last one always wins.
// - Each write goes through WriteFileAtomically (temporary file, fsync, rename): a crash
//   or a kill leaves the old or the new contents, never a torn file.
// - A failure is passed to the write's failure callback on the worker (callers log it) and
//   shows in StateOf until a later write of the file succeeds.
// - Flush waits until what was queued for a file is on disk (or failed); FlushAll does so
//   for every file. The engine flushes at quit, and the writer itself when the process
//   exits normally (later writes, from statics going away, are made on the caller's
//   thread). Reading a file that may have writes pending: flush it first.
// Any thread.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vxc::engine {

class BackgroundFileWriter {
public:
    using Contents = std::function<std::string()>;
    using FailureHandler = std::function<void(const std::string& error)>;

    enum class State {
        Unknown,  // no write of the file finished in this run
        Written,  // the last finished write succeeded
        Failed,   // the last finished write failed
    };

    static BackgroundFileWriter& Instance();

    void Write(const std::filesystem::path& path, Contents contents, FailureHandler onFailure,
               std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write);

    // True unless the last finished write of the file failed.
    bool Flush(const std::filesystem::path& path);
    // True unless the last finished write of some file failed.
    bool FlushAll();

    State StateOf(const std::filesystem::path& path) const;

    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

private:
    BackgroundFileWriter();

    struct Slot {
        Contents pending;
        FailureHandler onFailure;
        std::filesystem::perms mode{};
        bool queued = false;
        bool writing = false;
        State state = State::Unknown;
        bool Idle() const { return !queued && !writing; }
    };

    void Run();
    void StopWorker();
    static bool WriteNow(const std::filesystem::path& path, const Contents& contents,
                         const FailureHandler& onFailure, std::filesystem::perms mode);

    mutable std::mutex _mutex;
    std::condition_variable _work;      // something was queued, or the writer stops
    std::condition_variable _progress;  // a write finished
    std::map<std::filesystem::path, Slot> _slots;
    std::size_t _queuedCount = 0;
    bool _stopping = false;
    std::thread _thread;  // started by the first write
};

}  // namespace vxc::engine
