#pragma once
// ScriptParser: reads a play script, one step a line.
//
//   # a comment; blank lines are skipped
//   press PATH [SECONDS]             tap, once the widget is usable (default bound 10 s)
//   type PATH "TEXT" [SECONDS]       replaces the field's text
//   choose PATH INDEX [SECONDS]
//   drag PATH DX DY [MOVES]
//   scroll PATH DX DY
//   wait screen PATH [SECONDS]       default bound 10 s
//   wait text "TEXT" [SECONDS]
//   wait gone PATH [SECONDS]         until the object at PATH no longer shows
//   wait SECONDS                     let that long pass, whatever shows
//   dump
//   tap                              a touch on the screen itself (an overlay that waits for one)
//   repeat N until screen PATH       run the block until the condition holds, at most N
//   repeat N until text "TEXT"       times (the condition is checked before each round);
//   repeat N until gone PATH         "until gone" as the wait
//     ...
//   end
//   try STEP                         the step may time out without ending the run
//
// PATH is a whole path from a scene's root ("Canvas/Spawn/AuthScreen/NewAccount/Email") or
// only its end ("NewAccount/Email") when that names exactly one object on screen; a PATH that
// names several fails its step, listing them (StepRunner).
//
// Words are separated by blanks; a word in double quotes may hold blanks, and a backslash
// in it takes the next character as it is (a quote, a backslash). "{name}" in a path or
// text is replaced when the step runs; what is printed keeps "{name}", so a secret given
// as a placeholder never reaches the output.

#include <string>
#include <string_view>
#include <vector>

#include "player/Step.h"

namespace vxc::player {

class ScriptParser {
public:
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 10;

    // The steps of the script; on a malformed line, none and `error` says which line and why.
    static std::vector<Step> Parse(std::string_view script, std::string& error);
    // One line of a script typed by hand (no block steps across lines).
    static bool ParseLine(std::string_view line, Step& step, std::string& error);
};

}  // namespace vxc::player
