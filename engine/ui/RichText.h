#pragma once
// Rich-text markup of UI texts: <color=#RRGGBB> or <color=name> ... </color>, <b>, <i>,
// <size=N> ... </size>, and <br> for a line break.

#include <string>
#include <string_view>

namespace vxc::engine {

class RichText {
public:
    // What the player reads: colour, bold, italic and size tags removed, <br> turned into a
    // new line. Any other text in angle brackets is kept as written. Tag names are matched
    // without regard to case.
    static std::string ToPlain(std::string_view text);
};

}  // namespace vxc::engine
