/*
 * Walks the object trees of the scenes and lists what a player could operate, then reduces paths
 * and dumps to forms that can be compared. Collect and ShownOff take the same walk with the same
 * tests for activity and pointer events, one gathering operable widgets, the other selectables
 * that are turned off. ScreensOf and Unindexed work on path text alone. Nothing is kept between
 * calls, and offers hold paths instead of objects, so they can outlast the widgets they name.
 */
#include "player/ScreenOffer.h"

#include <cctype>
#include <map>
#include <set>

#include "engine/EngineState.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

namespace vxc::player {

using engine::GameObject;

namespace {

std::vector<engine::Scene> Scenes() {
    std::vector<engine::Scene> scenes;
    // Without an engine there are no scenes, and the walks return empty lists.
    if (!engine::EngineState::CurrentOrNull()) return scenes;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) scenes.push_back(engine::SceneManager::GetSceneAt(i));
    // Added last, so that a cover among the persistent objects also clears the offers of the
    // loaded scenes.
    if (auto& persistent = engine::EngineState::Current().persistent) scenes.emplace_back(persistent);
    return scenes;
}

void Visit(GameObject& object, const ScreenOffer::Covers& covers, std::vector<Offer>& offers) {
    if (!object.activeInHierarchy() || object.IsDestroyRequested()) return;
    // Parents come before children and earlier siblings before later ones, so this drops what was
    // collected before the cover. The cover's own widgets are added afterwards and stay.
    if (covers && covers(object)) offers.clear();
    if (engine::PointerEvents::CanReceive(object)) {
        // Gathered over the components, so an object with several clickable ones is offered as one
        // press.
        bool press = false;
        for (int i = 0; i < object.componentCount(); ++i) {
            engine::Component& component = object.GetComponentAt(i);
            // The special widgets are tested before the general types, because a component takes
            // the first branch that fits: an input field is typed into and not also pressed.
            if (auto* field = dynamic_cast<engine::InputField*>(&component)) {
                if (field->CanOperate()) offers.push_back({Offer::Kind::Type, engine::UI::PathOf(object)});
            } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&component)) {
                // An empty dropdown is left out, as the index drawn for a choice needs at least
                // one option.
                if (dropdown->CanOperate() && !dropdown->options().empty())
                    offers.push_back({Offer::Kind::Choose, engine::UI::PathOf(object),
                                      static_cast<int>(dropdown->options().size())});
            } else if (auto* scroll = dynamic_cast<engine::ScrollRect*>(&component)) {
                if (scroll->IsEnabled()) offers.push_back({Offer::Kind::Scroll, engine::UI::PathOf(object)});
            } else if (auto* selectable = dynamic_cast<engine::Selectable*>(&component)) {
                // Buttons and toggles.
                press = press || selectable->CanOperate();
            } else if (dynamic_cast<engine::IPointerClickHandler*>(&component)) {
                press = press || component.IsEnabled();
            }
        }
        if (press) offers.push_back({Offer::Kind::Press, engine::UI::PathOf(object)});
    }
    // Children are visited even when this object takes no pointer events; each is tested for
    // itself.
    for (int i = 0; i < object.childCount(); ++i) Visit(object.GetChild(i), covers, offers);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The steps of a path without their sibling indexes.
std::vector<std::string> Steps(const std::string& path) {
    std::vector<std::string> steps;
    // The <= lets an empty path give one empty step, and "a/" give "a" and "".
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        std::string step = path.substr(at, slash - at);
        // "Row[2]" becomes "Row", while a step that is nothing but brackets, such as "[2]", keeps
        // its text.
        if (std::size_t open = step.rfind('['); open != std::string::npos && open > 0 && step.back() == ']')
            step.resize(open);
        steps.push_back(std::move(step));
        at = slash + 1;
    }
    return steps;
}

std::string Join(const std::vector<std::string>& steps, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += (i ? "/" : "") + steps[i];
    return path;
}

}  // namespace

std::string Offer::Key() const {
    // Indexed by the value of the kind, so a new kind needs its name at the matching place.
    static const char* const NAMES[] = {"press ", "type ", "choose ", "scroll "};
    return NAMES[static_cast<int>(kind)] + path;
}

std::vector<Offer> ScreenOffer::Collect(const Covers& covers) {
    std::vector<Offer> offers;
    for (const engine::Scene& scene : Scenes())
        for (GameObject* root : scene.GetRootGameObjects()) Visit(*root, covers, offers);
    return offers;
}

namespace {

// Covers are not consulted here, unlike in Visit. The break lists an object once, however many of
// its selectables are off.
void VisitOff(GameObject& object, std::vector<std::string>& paths) {
    if (!object.activeInHierarchy() || object.IsDestroyRequested()) return;
    if (engine::PointerEvents::CanReceive(object)) {
        for (engine::Selectable* selectable : object.GetComponents<engine::Selectable>()) {
            if (!selectable->CanOperate()) {
                paths.push_back(engine::UI::PathOf(object));
                break;
            }
        }
    }
    for (int i = 0; i < object.childCount(); ++i) VisitOff(object.GetChild(i), paths);
}

}  // namespace

std::vector<std::string> ScreenOffer::ShownOff() {
    std::vector<std::string> paths;
    for (const engine::Scene& scene : Scenes())
        for (GameObject* root : scene.GetRootGameObjects()) VisitOff(*root, paths);
    return paths;
}

std::vector<std::string> ScreenOffer::ScreensOf(const std::vector<Offer>& offers) {
    // Each screen with the panels directly below it that hold its offers ("" for the object
    // itself).
    std::map<std::string, std::set<std::string>> panels;
    for (const Offer& offer : offers) {
        std::vector<std::string> steps = Steps(offer.path);
        // The fallback for a path without a screen or popup: the widget's parent, or the widget
        // itself when it has none.
        std::size_t keep = steps.size() > 1 ? steps.size() - 1 : steps.size();
        for (std::size_t i = steps.size(); i-- > 0;) {
            // Searched from the end, so a popup inside a screen wins over the screen. The test for
            // "Button" keeps a widget such as "ClosePopupButton" from counting as a popup.
            if ((Contains(steps[i], "Screen") || Contains(steps[i], "Popup")) && !Contains(steps[i], "Button")) {
                keep = i + 1;
                break;
            }
        }
        std::string screen = Join(steps, keep);
        panels[screen].insert(keep + 1 < steps.size() ? steps[keep] : "");
    }
    std::vector<std::string> screens;
    for (const auto& [screen, below] : panels) {
        // "Canvas/LoginScreen/Form/SendButton" alone gives "Canvas/LoginScreen/Form", which tells
        // the panels of one screen apart. With "Canvas/LoginScreen/BackButton" beside it the set
        // holds "Form" and "", and the result is "Canvas/LoginScreen".
        if (below.size() == 1 && !below.begin()->empty())
            screens.push_back(screen + "/" + *below.begin());
        else
            screens.push_back(screen);
    }
    return screens;
}

std::string ScreenOffer::Unindexed(const std::string& path) {
    std::vector<std::string> steps = Steps(path);
    return Join(steps, steps.size());
}

std::string ScreenOffer::Signature() {
    std::string dump = engine::UI::Dump();
    std::string signature;
    signature.reserve(dump.size());
    // Digits are dropped so that a running countdown is no change: "Wait 12 s" and "Wait 11 s"
    // give the same signature.
    for (char c : dump)
        if (!std::isdigit(static_cast<unsigned char>(c))) signature += c;
    return signature;
}

}  // namespace vxc::player
