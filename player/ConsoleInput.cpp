#include "player/ConsoleInput.h"

#include <thread>

#include "engine/MainThreadQueue.h"

namespace vxc::player {

// Shared with the posted jobs; only the main thread reads or clears it, so a line that
// arrives after the owner is gone finds it empty.
struct ConsoleInput::Handlers {
    LineHandler onLine;
    std::function<void()> onEnd;
};

ConsoleInput::ConsoleInput(std::istream& in, LineHandler onLine, std::function<void()> onEnd)
    : _handlers(std::make_shared<Handlers>(Handlers{std::move(onLine), std::move(onEnd)})) {
    // Detached: a read of a terminal cannot be interrupted, and the thread holds nothing
    // but the shared handlers, which outlive it safely.
    std::thread([&in, handlers = _handlers] {
        auto& queue = engine::MainThreadQueue::Instance();
        std::string line;
        while (std::getline(in, line))
            queue.Post([handlers, line] {
                if (handlers->onLine) handlers->onLine(line);
            });
        queue.Post([handlers] {
            if (handlers->onEnd) handlers->onEnd();
        });
    }).detach();
}

ConsoleInput::~ConsoleInput() {
    _handlers->onLine = nullptr;
    _handlers->onEnd = nullptr;
}

}  // namespace vxc::player
