/*
 * Turns a JSON text into an immutable controller that an Animator can play without checking its
 * references again. Parse reads parameters, then states, the default state and finally
 * transitions, since each later part is checked against the names already stored. The small
 * helpers fetch one typed value each and end in Fail when it is wrong, so the first fault abandons
 * the half-built controller and the caller gets an exception instead. Keys that Parse does not ask
 * for are passed over.
 */
#include "engine/ui/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/AtomicFile.h"

namespace vxc::engine {
namespace {

using nlohmann::json;

// Every fault found while parsing leaves through here as one exception type with one prefix. Being
// noreturn, it lets callers use an iterator or pointer right after the check without an else
// branch.
[[noreturn]] void Fail(const std::string& reason) {
    throw std::invalid_argument("[AnimatorController] Parse: " + reason);
}

// The returned reference points into `object`, so it is good only while that JSON value lives.
const json& Member(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) Fail(where + " lacks \"" + key + "\"");
    return *it;
}

std::string Text(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        Fail(where + ": \"" + key + "\" must be a non-empty text");
    }
    return value.get<std::string>();
}

// An absent key gives the fallback, but a key that is present with the wrong type fails: a text or
// null does not count as absent.
float Number(const json& object, const char* key, float fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) Fail(where + ": \"" + key + "\" must be a number");
    return it->get<float>();
}

// A missing list reads as an empty one, so callers can loop without a check. EMPTY is static
// because the result is a reference and must outlive the call.
const json& List(const json& root, const char* key) {
    static const json EMPTY = json::array();
    auto it = root.find(key);
    if (it == root.end()) return EMPTY;
    if (!it->is_array()) Fail(std::string("\"") + key + "\" must be a list");
    return *it;
}

AnimatorParameterType ParameterType(const std::string& text, const std::string& where) {
    if (text == "trigger") return AnimatorParameterType::Trigger;
    if (text == "bool") return AnimatorParameterType::Bool;
    if (text == "int") return AnimatorParameterType::Int;
    if (text == "float") return AnimatorParameterType::Float;
    Fail(where + ": unknown type \"" + text + "\"");
}

// The texts are matched exactly, case included: "ifNot" is known, "ifnot" fails.
AnimatorConditionMode ConditionMode(const std::string& text, const std::string& where) {
    if (text == "if") return AnimatorConditionMode::If;
    if (text == "ifNot") return AnimatorConditionMode::IfNot;
    if (text == "greater") return AnimatorConditionMode::Greater;
    if (text == "less") return AnimatorConditionMode::Less;
    if (text == "equals") return AnimatorConditionMode::Equals;
    if (text == "notEqual") return AnimatorConditionMode::NotEqual;
    Fail(where + ": unknown mode \"" + text + "\"");
}

// Decides which comparisons make sense for a type. Triggers can only be tested for being set, and
// floats take no equality test, only greater or less. Ints take all four number comparisons.
bool Fits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Int:
            return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    }
    return false;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text) {
    // The false turns off the library's own exceptions: bad JSON comes back as a discarded value,
    // so it is reported through Fail like the other faults.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) Fail("not a JSON object");

    auto controller = std::make_shared<AnimatorController>();

    for (const json& entry : List(root, "parameters")) {
        if (!entry.is_object()) Fail("a parameter must be an object");
        AnimatorParameter parameter;
        parameter.name = Text(entry, "name", "parameter");
        std::string where = "parameter \"" + parameter.name + "\"";
        parameter.type = ParameterType(Text(entry, "type", where), where);
        // JSON true and false are stored as 1 and 0, as parameters of all types share one float
        // field. Anything else must be a number, and no default means 0.
        if (auto it = entry.find("default"); it != entry.end() && it->is_boolean()) {
            parameter.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
        } else {
            parameter.defaultValue = Number(entry, "default", 0.0f, where);
        }
        // Checked before the push, or the lookup would find the parameter itself.
        if (controller->FindParameter(parameter.name)) Fail(where + " is declared twice");
        controller->_parameters.push_back(std::move(parameter));
    }

    for (const json& entry : List(root, "states")) {
        if (!entry.is_object()) Fail("a state must be an object");
        AnimatorState state;
        state.name = Text(entry, "name", "state");
        std::string where = "state \"" + state.name + "\"";
        state.length = Number(entry, "length", 0.0f, where);
        state.speed = Number(entry, "speed", 1.0f, where);
        if (state.length < 0.0f) Fail(where + ": negative length");
        if (auto it = entry.find("loop"); it != entry.end()) {
            if (!it->is_boolean()) Fail(where + ": \"loop\" must be true or false");
            state.loop = it->get<bool>();
        }
        for (const json& event : List(entry, "events")) {
            if (!event.is_object()) Fail(where + ": an event must be an object");
            AnimationEventInfo info;
            info.name = Text(event, "name", where + " event");
            info.time = Number(event, "time", 0.0f, where + " event \"" + info.name + "\"");
            // Both ends are allowed: with a length of 0.8 an event at 0.8 passes and one at 0.9
            // fails. A state of length 0 can hold events at 0 only.
            if (info.time < 0.0f || info.time > state.length) {
                Fail(where + ": event \"" + info.name + "\" lies outside the clip");
            }
            state.events.push_back(std::move(info));
        }
        // Events may be listed in any order but are kept by time. The stable sort leaves events of
        // equal time in the order of the description.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        if (controller->FindState(state.name)) Fail(where + " is declared twice");
        controller->_states.push_back(std::move(state));
    }
    // Must come before the default state is chosen, as front() on an empty list is undefined.
    if (controller->_states.empty()) Fail("no states");

    if (root.contains("defaultState")) {
        controller->_defaultState = Text(root, "defaultState", "controller");
        if (!controller->FindState(controller->_defaultState)) {
            Fail("unknown default state \"" + controller->_defaultState + "\"");
        }
    } else {
        // Without a "defaultState" the first state listed is the default.
        controller->_defaultState = controller->_states.front().name;
    }

    for (const json& entry : List(root, "transitions")) {
        if (!entry.is_object()) Fail("a transition must be an object");
        AnimatorTransition transition;
        std::string from = Text(entry, "from", "transition");
        transition.to = Text(entry, "to", "transition");
        std::string where = "transition " + from + " -> " + transition.to;
        // For "*" `from` stays empty, which marks a transition from any state; any other text must
        // name a state.
        if (from != "*") {
            if (!controller->FindState(from)) Fail(where + ": unknown state \"" + from + "\"");
            transition.from = from;
        }
        if (!controller->FindState(transition.to)) Fail(where + ": unknown state \"" + transition.to + "\"");
        // The optional is filled only when the key is there, so an exit time of 0 stays distinct
        // from having none.
        if (entry.contains("exitTime")) transition.exitTime = Number(entry, "exitTime", 0.0f, where);
        for (const json& condition : List(entry, "conditions")) {
            if (!condition.is_object()) Fail(where + ": a condition must be an object");
            AnimatorCondition parsed;
            parsed.parameter = Text(condition, "param", where);
            // The pointer leads into the parameter list, which is complete by now; adding to that
            // list here could leave it dangling.
            const AnimatorParameter* parameter = controller->FindParameter(parsed.parameter);
            if (!parameter) Fail(where + ": unknown parameter \"" + parsed.parameter + "\"");
            if (condition.contains("mode"))
                parsed.mode = ConditionMode(Text(condition, "mode", where), where);
            parsed.threshold = Number(condition, "threshold", 0.0f, where);
            // A condition without "mode" keeps If, so one on an int or float parameter fails here
            // unless it names a comparison.
            if (!Fits(parsed.mode, parameter->type)) {
                Fail(where + ": the mode does not fit parameter \"" + parsed.parameter + "\"");
            }
            transition.conditions.push_back(std::move(parsed));
        }
        // Tests that an exit time is present, not its value: "exitTime": 0 without conditions is
        // accepted. With neither, nothing would hold the transition back.
        if (transition.conditions.empty() && !transition.exitTime) {
            Fail(where + ": needs conditions or an exit time");
        }
        controller->_transitions.push_back(std::move(transition));
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
    auto text = ReadWholeFile(file);
    // Only a failed read names the file; faults in the contents come from Parse, which knows just
    // the text.
    if (!text) throw std::invalid_argument("[AnimatorController] Load: cannot read " + file.string());
    return Parse(*text);
}

// Returns null for an unknown name. The pointer leads into the controller's own list, so whoever
// keeps it must keep the controller alive too.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& state : _states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const auto& parameter : _parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

}  // namespace vxc::engine
