#pragma once
// The system clipboard: one text. A stand-in; Reset empties it.

#include <string>

namespace vxc::engine {

class Clipboard {
public:
    static std::string GetText();
    static void SetText(std::string text);
    static void Reset();
};

}  // namespace vxc::engine
