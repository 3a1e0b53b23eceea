#pragma once
// StepRunner: plays steps through the UI by name paths and the frame loop, as a person at
// the screen would, and prints what the screen shows after each step. It reads the screen
// only, never the client's records.
//
// A path is either whole, from a scene's root ("Canvas/NewAccount/Email"), or the end of one
// ("NewAccount/Email", "Email"): the end names the object on screen (active) whose whole path
// ends with it, as long as exactly one does; when several do, the step fails and lists them.
//
// `type` replaces the field's text, as a person who selects what is there and types over it.
//
// An action (press, type, choose, drag, scroll) waits, within its bound, until its widget is
// there and can be operated, then acts and lets one frame run. A wait runs frames until its
// condition holds. Bounds count the engine clock's real time, so a test on a manual clock
// steps through them without sleeping. Between frames the runner waits up to `frameWait`
// for a worker's reply (a server answer lands at once; an idle loop does not spin).

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "player/Step.h"

namespace vxc::engine {
class GameObject;
}

namespace vxc::player {

class StepRunner {
public:
    // The value of a "{name}" placeholder, asked when a step runs (such as a code that
    // arrives during the session); nullopt when it has none.
    using Resolver = std::function<std::optional<std::string>(const std::string& name)>;

    explicit StepRunner(std::ostream& out);

    void SetVariable(const std::string& name, std::string value);
    // The value set for a name; none when unset.
    std::optional<std::string> Value(const std::string& name) const;
    void SetResolver(Resolver resolver);
    void SetFrameWait(std::chrono::milliseconds wait) { _frameWait = wait; }
    // The file the run's log goes to, which a failed step names.
    void SetLogFile(std::string path) { _logFile = std::move(path); }

    // Runs the steps in order; false at the first that fails (the screen is printed).
    bool Run(const std::vector<Step>& steps);
    bool RunStep(const Step& step);

    // Runs frames until `done` holds or `seconds` of the clock's real time pass.
    bool RunFramesUntil(const std::function<bool()>& done, double seconds);

    // Whether the object at the path shows, and whether the text shows anywhere.
    static bool ScreenShows(const std::string& path);
    static bool TextShows(const std::string& text);

    // The objects a path names: the one at the whole path when there is one, else every object
    // on screen whose whole path ends with it.
    static std::vector<engine::GameObject*> Resolve(const std::string& path);

private:
    bool Act(const Step& step);
    bool RunRepeat(const Step& step);
    // Whether the condition holds; `ambiguous` is set to the paths a short path names when it
    // names several.
    bool Holds(const Step& condition, std::string& ambiguous) const;
    // `in` with its placeholders filled; false, naming it, when one has no value.
    bool Fill(const std::string& in, std::string& out, std::string& missing) const;
    void Report(const Step& step, const std::string& what);
    bool Fail(const Step& step, const std::string& why);

    std::ostream& _out;
    std::map<std::string, std::string> _variables;
    Resolver _resolver;
    std::chrono::milliseconds _frameWait{16};
    std::string _logFile;
};

// How a step reads in a script, for the runner's messages.
std::string Describe(const Step& step);

}  // namespace vxc::player
