#include "engine/BackgroundFileWriter.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace vxc::engine {

BackgroundFileWriter& BackgroundFileWriter::Instance() {
    // Never destroyed: stores that are statics themselves may still write or flush while the
    // process exits. The worker is stopped at exit instead, after writing what is queued.
    static BackgroundFileWriter* writer = [] {
        auto* made = new BackgroundFileWriter();
        std::atexit([] { Instance().StopWorker(); });
        return made;
    }();
    return *writer;
}

BackgroundFileWriter::BackgroundFileWriter() {
    // The log must outlive the worker, whose last writes at exit may report failures: a
    // static made before the exit handler above is destroyed after it runs.
    Debug::RemoveSink(0);
}

BackgroundFileWriter::~BackgroundFileWriter() { StopWorker(); }

void BackgroundFileWriter::StopWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _work.notify_all();
    if (_thread.joinable()) _thread.join();  // the worker writes what is queued first
}

void BackgroundFileWriter::Write(const std::filesystem::path& path, Contents contents,
                                 FailureHandler onFailure, std::filesystem::perms mode) {
    {
        std::unique_lock lock(_mutex);
        Slot& slot = _slots[path];
        if (_stopping) {
            // The process is exiting and the worker is gone: write on the caller's thread.
            _progress.wait(lock, [&slot] { return slot.Idle(); });
            slot.writing = true;
            lock.unlock();
            bool written = WriteNow(path, contents, onFailure, mode);
            lock.lock();
            slot.writing = false;
            slot.state = written ? State::Written : State::Failed;
            _progress.notify_all();
            return;
        }
        if (!slot.queued) ++_queuedCount;
        slot.pending = std::move(contents);
        slot.onFailure = std::move(onFailure);
        slot.mode = mode;
        slot.queued = true;
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _work.notify_one();
}

bool BackgroundFileWriter::Flush(const std::filesystem::path& path) {
    std::unique_lock lock(_mutex);
    auto found = _slots.find(path);
    if (found == _slots.end()) return true;
    const Slot& slot = found->second;  // map nodes stay put
    _progress.wait(lock, [&slot] { return slot.Idle(); });
    return slot.state != State::Failed;
}

bool BackgroundFileWriter::FlushAll() {
    std::unique_lock lock(_mutex);
    _progress.wait(lock, [this] {
        if (_queuedCount > 0) return false;
        for (auto& [path, slot] : _slots) {
            if (slot.writing) return false;
        }
        return true;
    });
    for (auto& [path, slot] : _slots) {
        if (slot.state == State::Failed) return false;
    }
    return true;
}

BackgroundFileWriter::State BackgroundFileWriter::StateOf(const std::filesystem::path& path) const {
    std::lock_guard lock(_mutex);
    auto found = _slots.find(path);
    return found == _slots.end() ? State::Unknown : found->second.state;
}

bool BackgroundFileWriter::WriteNow(const std::filesystem::path& path, const Contents& contents,
                                    const FailureHandler& onFailure, std::filesystem::perms mode) {
    std::string error;
    bool written = false;
    try {
        written = WriteFileAtomically(path, contents(), &error, mode);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    if (!written && onFailure) {
        try {
            onFailure(error);
        } catch (...) {
            // A failing report must not stop the writer.
        }
    }
    return written;
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _work.wait(lock, [this] { return _stopping || _queuedCount > 0; });
        if (_queuedCount == 0) return;  // stopping, and everything is written
        for (auto& [path, slot] : _slots) {
            if (!slot.queued) continue;
            Contents contents = std::move(slot.pending);
            FailureHandler onFailure = std::move(slot.onFailure);
            std::filesystem::perms mode = slot.mode;
            slot.pending = nullptr;
            slot.onFailure = nullptr;
            slot.queued = false;
            slot.writing = true;
            --_queuedCount;
            std::filesystem::path target = path;
            lock.unlock();

            bool written = WriteNow(target, contents, onFailure, mode);
            contents = nullptr;  // the copy of the data goes here, off the caller's thread
            onFailure = nullptr;

            lock.lock();
            slot.writing = false;
            slot.state = written ? State::Written : State::Failed;
            _progress.notify_all();
        }
    }
}

}  // namespace vxc::engine
