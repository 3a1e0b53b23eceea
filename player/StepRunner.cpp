/*
 * Plays Steps against the running engine and writes each outcome to a stream. RunStep sends a step
 * to its handling: actions go to Act, blocks to RunRepeat, and waits poll a condition. Waiting
 * goes through RunFramesUntil, which runs frames on the calling thread until a predicate holds,
 * time runs out or the engine quits. Placeholders are filled first, then paths are resolved anew
 * at each attempt, because the screen can change between frames. Report and Fail write the
 * outcome, and the bool they lead to says whether the run goes on.
 */
#include "player/StepRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UI.h"

namespace vxc::player {

using engine::UI;

namespace {

// As the parser reads it back: a quote or a backslash in the text is escaped.
std::string Quoted(const std::string& text) {
    // The text say "hi" comes out as "say \"hi\"", which the parser reads back as the same word.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Timeout(const Step& step) { return fmt::format(" {:g}", step.timeoutSeconds); }

// A wait's or a repeat's condition as the script writes it after "wait" or "until".
std::string Condition(const Step& condition) {
    // The default stands for WaitText, so only the three wait kinds may be passed in.
    switch (condition.kind) {
        case StepKind::WaitScreen:
            return "screen " + condition.path;
        case StepKind::WaitGone:
            return "gone " + condition.path;
        default:
            return "text " + Quoted(condition.text);
    }
}

// The root objects of the loaded scenes, then those kept across scenes.
std::vector<engine::GameObject*> Roots() {
    std::vector<engine::GameObject*> roots;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
            roots.push_back(root);
    if (auto& kept = engine::EngineState::Current().persistent)
        for (engine::GameObject* root : engine::Scene(kept).GetRootGameObjects()) roots.push_back(root);
    return roots;
}

// Every active object below `object` (itself included) at which `path` starts and ends at an
// active object, into `found` once each.
void CollectEnds(engine::GameObject& object, const std::string& path, std::vector<engine::GameObject*>& found) {
    // An inactive object ends the search for its whole subtree, so nothing below a hidden panel
    // can make a path ambiguous.
    if (!object.activeInHierarchy() || object.IsDestroyRequested()) return;
    for (int i = 0; i < object.childCount(); ++i) {
        engine::GameObject& child = object.GetChild(i);
        CollectEnds(child, path, found);
    }
    // Listing an object twice would turn a path that names one object into an ambiguous one, since
    // callers judge by the number found.
    engine::GameObject* end = UI::TryFindObject(object, path);
    if (end && end != &object && end->activeInHierarchy() &&
        std::find(found.begin(), found.end(), end) == found.end())
        found.push_back(end);
}

std::string Listed(const std::vector<engine::GameObject*>& objects) {
    std::string list;
    for (engine::GameObject* object : objects) list += (list.empty() ? "" : ", ") + UI::PathOf(*object);
    return list;
}

std::string Ambiguity(const std::string& path, const std::vector<engine::GameObject*>& objects) {
    return fmt::format("\"{}\" names {} objects on screen: {}", path, objects.size(), Listed(objects));
}

// Empties the field before typing, when typing can reach it at all.
void ClearField(engine::GameObject& object) {
    // Act may come here on many frames before the typing succeeds; these tests leave the text of a
    // field alone until it can be operated.
    auto* field = object.GetComponent<engine::InputField>();
    if (field && !field->text().empty() && engine::PointerEvents::CanReceive(object) && field->CanOperate())
        field->SetText("");
}

}  // namespace

std::string Describe(const Step& step) {
    // Writes the step as given, with its placeholders unfilled. The bound of a press, type or
    // choose is left out and a drag's count is put in: "press A 3" reads "press A", and "drag A 5
    // 0" reads "drag A 5 0 1". A Repeat must have its condition in `until`, as the parser ensures.
    std::string prefix = step.optional ? "try " : "";
    switch (step.kind) {
        case StepKind::Press:
            return prefix + "press " + step.path;
        case StepKind::Type:
            return prefix + "type " + step.path + " " + Quoted(step.text);
        case StepKind::Choose:
            return prefix + fmt::format("choose {} {}", step.path, step.index);
        case StepKind::Drag:
            return prefix + fmt::format("drag {} {:g} {:g} {}", step.path, step.dx, step.dy, step.count);
        case StepKind::Scroll:
            return prefix + fmt::format("scroll {} {:g} {:g}", step.path, step.dx, step.dy);
        case StepKind::WaitScreen:
        case StepKind::WaitText:
        case StepKind::WaitGone:
            return prefix + "wait " + Condition(step) + Timeout(step);
        case StepKind::Dump:
            return prefix + "dump";
        case StepKind::Tap:
            return prefix + "tap";
        case StepKind::Repeat:
            return prefix + fmt::format("repeat {} until {}", step.count, Condition(step.until.front()));
        case StepKind::Pause:
            return prefix + fmt::format("wait {:g}", step.timeoutSeconds);
    }
    return prefix;
}

// The stream is not copied, so it has to outlive the runner.
StepRunner::StepRunner(std::ostream& out) : _out(out) {}

// Setting a name again replaces its value, and a name set here takes precedence over the resolver.
void StepRunner::SetVariable(const std::string& name, std::string value) {
    _variables[name] = std::move(value);
}

// Looks only at the variables set; a name that only the resolver knows gives nullopt.
std::optional<std::string> StepRunner::Value(const std::string& name) const {
    auto found = _variables.find(name);
    if (found == _variables.end()) return std::nullopt;
    return found->second;
}

void StepRunner::SetResolver(Resolver resolver) { _resolver = std::move(resolver); }

// An optional step that failed has returned true by way of Fail, so the loop carries on past it.
bool StepRunner::Run(const std::vector<Step>& steps) {
    for (const Step& step : steps)
        if (!RunStep(step)) return false;
    return true;
}

// A whole path wins at once, even if the same text is also the end of another object's path.
// Otherwise the result may be empty (not there), one object, or several, which callers treat as
// ambiguous. An object found by its whole path may be inactive, so callers check that themselves.
std::vector<engine::GameObject*> StepRunner::Resolve(const std::string& path) {
    if (engine::GameObject* whole = UI::TryFindObject(path)) return {whole};
    std::vector<engine::GameObject*> found;
    if (path.empty() || !engine::EngineState::CurrentOrNull()) return found;
    // A step that names an object by the end of its path: searched below each object on screen.
    for (engine::GameObject* root : Roots()) CollectEnds(*root, path, found);
    return found;
}

// An ambiguous path counts as not showing.
bool StepRunner::ScreenShows(const std::string& path) {
    std::vector<engine::GameObject*> objects = Resolve(path);
    return objects.size() == 1 && objects.front()->activeInHierarchy();
}

// A case-sensitive search through the whole dump, so anything printed there can match; an empty
// text holds at once.
bool StepRunner::TextShows(const std::string& text) { return UI::Dump().find(text) != std::string::npos; }

// The predicate is tested before the deadline and before any frame, so one that already holds
// succeeds even with 0 seconds, and the result of the last frame is still looked at. It may act as
// well as test, as Act's does. False means either that time ran out or that the engine quit.
bool StepRunner::RunFramesUntil(const std::function<bool()>& done, double seconds) {
    engine::Engine& engine = engine::Engine::Current();
    const double deadline = engine::Time::realtimeSinceStartup() + seconds;
    while (!engine.HasQuit()) {
        if (done()) return true;
        if (engine::Time::realtimeSinceStartup() >= deadline) return false;
        // With nothing queued, waiting for work keeps the loop from spinning at full speed.
        if (engine::MainThreadQueue::Instance().Pending() == 0)
            engine::MainThreadQueue::Instance().WaitForWork(_frameWait);
        engine.RunFrame();
    }
    return false;
}

// Replaces each {name}: with n set to 2, "Row{n}/Buy" becomes "Row2/Buy". A brace that is never
// closed is copied as it stands, and inserted values are not searched for placeholders again. On
// false, `missing` has the name and `out` only the part built so far.
bool StepRunner::Fill(const std::string& in, std::string& out, std::string& missing) const {
    out.clear();
    std::size_t at = 0;
    while (at < in.size()) {
        std::size_t open = in.find('{', at);
        std::size_t close = open == std::string::npos ? open : in.find('}', open);
        if (close == std::string::npos) {
            out += in.substr(at);
            break;
        }
        out += in.substr(at, open - at);
        std::string name = in.substr(open + 1, close - open - 1);
        std::optional<std::string> value;
        if (auto found = _variables.find(name); found != _variables.end())
            value = found->second;
        else if (_resolver)
            value = _resolver(name);
        if (!value) {
            missing = name;
            return false;
        }
        out += *value;
        at = close + 1;
    }
    return true;
}

// Expects a condition whose placeholders are filled. When several objects match, it returns false
// and fills `ambiguous`, so callers must look at that before taking false as "not yet".
bool StepRunner::Holds(const Step& condition, std::string& ambiguous) const {
    if (condition.kind == StepKind::WaitText) return TextShows(condition.text);
    std::vector<engine::GameObject*> objects = Resolve(condition.path);
    if (objects.size() > 1) {
        ambiguous = Ambiguity(condition.path, objects);
        return false;
    }
    bool shows = objects.size() == 1 && objects.front()->activeInHierarchy();
    // An object that is missing and one that is inactive both count as gone.
    return condition.kind == StepKind::WaitGone ? !shows : shows;
}

void StepRunner::Report(const Step& step, const std::string& what) {
    _out << "> " << Describe(step) << what << "\n" << UI::Dump() << std::flush;
}

// Returns whether the run goes on. An optional step is passed over for whatever reason it failed,
// a missing value or an ambiguous path included, with one line and no dump.
bool StepRunner::Fail(const Step& step, const std::string& why) {
    if (step.optional) {
        _out << "> " << Describe(step) << ": skipped (" << why << ")\n" << std::flush;
        return true;
    }
    std::string where = step.line > 0 ? fmt::format(" (line {})", step.line) : "";
    Report(step, ": FAILED" + where + ": " + why + "; the screen shows:");
    if (!_logFile.empty()) _out << "(the run's log: " << _logFile << ")\n" << std::flush;
    return false;
}

// Repeats one attempt per frame until it succeeds or the step's bound passes, so a script need not
// wait for a widget before using it.
bool StepRunner::Act(const Step& step) {
    std::string requested;
    std::string text;
    std::string missing;
    if (!Fill(step.path, requested, missing) || !Fill(step.text, text, missing))
        return Fail(step, "no value for {" + missing + "}");
    // Holds the requested path until an object is found, so the timeout message has a name even if
    // none ever appears.
    std::string path = requested;
    std::string ambiguous;
    // True ends the polling, either because the action was done or because the path is ambiguous,
    // which more frames are not given a chance to settle.
    auto attempt = [&]() -> bool {
        std::vector<engine::GameObject*> objects = Resolve(requested);
        if (objects.size() > 1) {
            ambiguous = Ambiguity(requested, objects);
            return true;
        }
        if (objects.empty()) return false;  // not there yet
        // The UI calls take a path, so the object found by a path's end is handed on by its full
        // one.
        path = UI::PathOf(*objects.front());
        try {
            switch (step.kind) {
                case StepKind::Press:
                    return UI::Click(path);
                case StepKind::Type:
                    // Tested before clearing, so a hidden field keeps its text.
                    if (!objects.front()->activeInHierarchy()) return false;
                    ClearField(*objects.front());
                    return UI::Type(path, text);
                case StepKind::Choose:
                    return ScreenShows(path) && UI::Select(path, step.index);
                case StepKind::Drag:
                    return ScreenShows(path) && UI::Drag(path, {step.dx, step.dy}, step.count);
                case StepKind::Scroll:
                    return ScreenShows(path) && UI::Scroll(path, {step.dx, step.dy});
                default:
                    return false;
            }
        } catch (const engine::UIError&) {
            return false;  // not there yet
        }
    };
    const bool acted = RunFramesUntil(attempt, step.timeoutSeconds);
    // Must come before the test of `acted`, which is also true when the path was ambiguous.
    if (!ambiguous.empty()) return Fail(step, ambiguous);
    if (!acted)
        return Fail(step,
                    fmt::format("\"{}\" could not be operated within {:g} s", path, step.timeoutSeconds));
    // One more frame lets the screen respond before it is dumped.
    engine::Engine::Current().RunFrame();
    Report(step, "");
    return true;
}

// The condition is filled once, before the first round, so every check compares with the same
// values. Checks do not wait: a block that needs time for its effect has to contain a wait of its
// own.
bool StepRunner::RunRepeat(const Step& step) {
    Step condition = step.until.front();
    std::string missing;
    if (!Fill(step.until.front().path, condition.path, missing) ||
        !Fill(step.until.front().text, condition.text, missing))
        return Fail(step, "no value for {" + missing + "}");
    std::string ambiguous;
    // At the check, `round` is the number of rounds completed, so a condition that holds from the
    // start reports 0 rounds and the body never runs.
    for (int round = 0; round < step.count; ++round) {
        if (Holds(condition, ambiguous)) {
            Report(step, fmt::format(": done after {} rounds", round));
            return true;
        }
        if (!ambiguous.empty()) return Fail(step, ambiguous);
        // The body goes through RunStep, so repeats can nest. A false needs no Fail here, because
        // the inner step has already reported it.
        for (const Step& inner : step.body)
            if (!RunStep(inner)) return false;
    }
    // The loop checks only before a round, so the last round's effect is seen here: a count of 3
    // means up to four checks.
    if (Holds(condition, ambiguous)) {
        Report(step, fmt::format(": done after {} rounds", step.count));
        return true;
    }
    if (!ambiguous.empty()) return Fail(step, ambiguous);
    return Fail(step, fmt::format("still not there after {} rounds", step.count));
}

bool StepRunner::RunStep(const Step& step) {
    switch (step.kind) {
        case StepKind::Dump:
            Report(step, "");
            return true;
        case StepKind::Tap:
            // The press is down for the next frame that begins; the frame after sees what it did.
            engine::Input::PressMouseButton(0);
            engine::Engine::Current().RunFrames(2);
            Report(step, "");
            return true;
        case StepKind::Repeat:
            return RunRepeat(step);
        case StepKind::Pause:
            // The predicate never holds, so false is the normal end and the result is ignored; the
            // wait is cut short only if the engine quits.
            RunFramesUntil([] { return false; }, step.timeoutSeconds);
            Report(step, "");
            return true;
        case StepKind::WaitScreen:
        case StepKind::WaitText:
        case StepKind::WaitGone: {
            // A filled copy is tested, while the step itself stays as written for the messages.
            Step condition = step;
            std::string missing;
            if (!Fill(step.path, condition.path, missing) || !Fill(step.text, condition.text, missing))
                return Fail(step, "no value for {" + missing + "}");
            std::string ambiguous;
            // Ambiguity also ends the wait, so the step fails at once instead of using up its
            // whole bound.
            const bool held =
                RunFramesUntil([&] { return Holds(condition, ambiguous) || !ambiguous.empty(); }, step.timeoutSeconds);
            if (!ambiguous.empty()) return Fail(step, ambiguous);
            if (!held) return Fail(step, fmt::format("not shown within {:g} s", step.timeoutSeconds));
            Report(step, "");
            return true;
        }
        default:
            return Act(step);
    }
}

}  // namespace vxc::player
