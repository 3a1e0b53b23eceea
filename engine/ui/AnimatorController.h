#pragma once
// The description an Animator plays: parameters, states with their clip (length, looping,
// events at set times) and the transitions between states. Read from a small JSON text:
//
// {
//   "defaultState": "Idle",
//   "parameters": [ {"name": "Attack", "type": "trigger"}, {"name": "Dead", "type": "bool"},
//                   {"name": "Hits", "type": "int", "default": 0}, {"name": "Speed", "type": "float"} ],
//   "states": [ {"name": "Idle", "length": 1.0, "loop": true},
//               {"name": "Attack", "length": 0.8, "speed": 1.0,
//                "events": [ {"time": 0.4, "name": "OnHit"} ]} ],
//   "transitions": [ {"from": "Idle", "to": "Attack", "conditions": [ {"param": "Attack"} ]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1.0},
//                    {"from": "*", "to": "Dead", "conditions": [ {"param": "Dead", "mode": "if"} ]} ]
// }
//
// Condition modes: "if" (trigger set or bool true; the default), "ifNot" (bool false),
// "greater", "less", "equals", "notEqual" (int or float against "threshold"). "from": "*" is
// any state; such transitions are checked before the current state's own and never lead to
// the current state. "exitTime" is normalised (1 = the clip's end): the transition waits for
// it and, with no conditions, takes place when it is reached. Event times are in seconds of
// the clip (0 to its length).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vxc::engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0.0f;  // bools: non-zero is true
};

struct AnimationEventInfo {
    float time = 0.0f;
    std::string name;
};

struct AnimatorState {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEventInfo> events;  // by time
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::optional<std::string> from;  // none: any state
    std::string to;
    std::optional<float> exitTime;
    std::vector<AnimatorCondition> conditions;
};

class AnimatorController {
public:
    // Throws std::invalid_argument naming what is wrong: bad JSON, unknown state or
    // parameter, a condition that does not fit its parameter's type, a transition with
    // neither conditions nor exit time, a negative length, an event outside its clip.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& json);
    // Parse of a file's contents; throws std::invalid_argument when it cannot be read.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file);

    const std::string& DefaultState() const { return _defaultState; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }

    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorParameter* FindParameter(const std::string& name) const;

private:
    std::string _defaultState;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
};

}  // namespace vxc::engine
