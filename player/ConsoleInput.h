#pragma once
// ConsoleInput: lines typed at the terminal, handed to the main thread without blocking the
// frame loop. A reader thread waits on standard input and posts each line through the
// engine's MainThreadQueue; the frame that drains it calls `onLine`, and `onEnd` once the
// input closes.

#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace vxc::player {

class ConsoleInput {
public:
    using LineHandler = std::function<void(const std::string& line)>;

    // Starts reading `in` (which must outlive the reader: standard input does). The
    // handlers run on the main thread, never after this object is gone.
    ConsoleInput(std::istream& in, LineHandler onLine, std::function<void()> onEnd);
    ~ConsoleInput();
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

private:
    struct Handlers;
    std::shared_ptr<Handlers> _handlers;
};

}  // namespace vxc::player
