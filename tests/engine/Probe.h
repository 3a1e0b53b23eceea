#pragma once
// A component that writes each hook it receives to a journal ("tag.Hook") and can run an
// action inside any hook, to test orders and re-entrant changes.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace vxc::engine::testing {

struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    // The entries so far, then forgets them.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

class Probe : public Component {
public:
    using Action = std::function<void(Probe&)>;

    Probe(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

    // Runs inside the named hook ("Awake", "Update", ...), after the journal entry.
    void On(const std::string& hook, Action action) { _actions[hook] = std::move(action); }
    const std::string& tag() const { return _tag; }
    int field = 0;  // set by creators before Start
    int fieldAtStart = -1;

protected:
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override {
        fieldAtStart = field;
        Hook("Start");
    }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }
    void OnApplicationQuit() override { Hook("OnApplicationQuit"); }

private:
    void Hook(const std::string& hook) {
        _journal.Add(_tag + "." + hook);
        auto found = _actions.find(hook);
        if (found != _actions.end()) {
            Action action = found->second;  // the action may replace itself
            action(*this);
        }
    }

    Journal& _journal;
    std::string _tag;
    std::map<std::string, Action> _actions;
};

}  // namespace vxc::engine::testing
