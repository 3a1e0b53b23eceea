/*
 * Resolves name paths to live objects, drives them with pointer events and typed text, and prints
 * the visible widgets as indented lines. A lookup splits the path into steps and picks each one
 * from a candidate list: the roots of the loaded scenes, or the children of the object found so
 * far. PathOf and the scene dump name objects from those same lists with the same counting, which
 * keeps printed names in line with lookups. A failed FindObject or a missing widget ends in Fail,
 * which puts a fresh dump into the exception. Nothing is cached between calls, so each call sees
 * the hierarchy as it is then.
 */
#include "engine/ui/UI.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/EngineState.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace vxc::engine {
namespace {

// The scenes whose roots paths start from: loaded ones in load order, then the
// keep-across-scenes one.
std::vector<Scene> PathScenes() {
    std::vector<Scene> scenes;
    // Without a current engine the list is empty, so TryFindObject returns null and Dump reports
    // that no UI is shown.
    if (!EngineState::CurrentOrNull()) return scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    if (auto& persistent = EngineState::Current().persistent) scenes.emplace_back(persistent);
    return scenes;
}

// Joins the roots of the path scenes into one list, in scene order. Root indices therefore run
// across scenes: when two loaded scenes each have one root "Canvas", the later one is "Canvas[1]".
std::vector<GameObject*> LoadedRoots() {
    std::vector<GameObject*> roots;
    for (const Scene& scene : PathScenes()) {
        for (GameObject* root : scene.GetRootGameObjects()) roots.push_back(root);
    }
    return roots;
}

// Does not filter out objects whose destruction was requested; Pick, StepName and DumpObject each
// skip them on their own.
std::vector<GameObject*> Children(const GameObject& parent) {
    std::vector<GameObject*> children;
    for (int i = 0; i < parent.childCount(); ++i) children.push_back(&parent.GetChild(i));
    return children;
}

// "Name" -> ("Name", 0); "Name[3]" -> ("Name", 3). A bracket that is not a whole index is
// part of the name.
std::pair<std::string_view, int> ParseStep(std::string_view step) {
    if (step.size() >= 3 && step.back() == ']') {
        std::size_t open = step.rfind('[');
        // A bracket at position 0 leaves no name in front of it, so "[3]" is taken as a plain
        // name.
        if (open != std::string_view::npos && open > 0) {
            int index = 0;
            const char* first = step.data() + open + 1;
            const char* last = step.data() + step.size() - 1;
            auto [end, error] = std::from_chars(first, last, index);
            // The digits must fill the whole bracket: "A[]", "A[1x]", "A[-1]" and a number too
            // large for int each fail a test here and fall through to the plain name. The returned
            // view points into the caller's path, so it must not outlive it.
            if (error == std::errc() && end == last && first != last && index >= 0) {
                return {step.substr(0, open), index};
            }
        }
    }
    return {step, 0};
}

// The && chain reaches index-- only for a live object of the right name, so other siblings do not
// use up the count. With "Item[2]" and three live "Item" objects, index is 2, 1, then 0, and the
// third is returned.
GameObject* Pick(const std::vector<GameObject*>& candidates, std::string_view step) {
    auto [name, index] = ParseStep(step);
    for (GameObject* candidate : candidates) {
        // A destroyed-but-not-yet-released object is gone for the player.
        if (candidate->name() == name && !candidate->IsDestroyRequested() && index-- == 0) return candidate;
    }
    // A name that really ends in "[n]".
    if (name.size() != step.size()) {
        // The sizes differ only when ParseStep cut an index off. This runs after the counted
        // search, so an indexed match wins over an object literally named "Item[2]".
        for (GameObject* candidate : candidates) {
            if (candidate->name() == step && !candidate->IsDestroyRequested()) return candidate;
        }
    }
    return nullptr;
}

// Only the first step uses `firstCandidates`; later ones use the children of the object just
// found. That is why `start` may be null: it is not dereferenced, and it would be returned only
// for an empty path, which both callers handle before.
GameObject* Walk(GameObject* start, const std::vector<GameObject*>& firstCandidates, std::string_view path) {
    GameObject* current = start;
    bool first = true;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // An empty step comes from a leading or doubled slash, as in "/A" or "A//B".
        if (step.empty()) return nullptr;
        current = Pick(first ? firstCandidates : Children(*current), step);
        if (!current) return nullptr;
        first = false;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Has to be checked before the loop condition, which would take the empty rest for a
        // finished path and accept "A/" as "A".
        if (slash != std::string_view::npos && path.empty()) return nullptr;  // "A/"
    }
    return current;
}

// Name with its index among same-named siblings when the name repeats.
std::string StepName(const GameObject& object, const std::vector<GameObject*>& siblings) {
    // `index` ends as the number of live namesakes before the object, `same` as their total. The
    // second of three "Item" siblings gets 1 and 3, so "Item[1]"; the first gets "Item[0]", which
    // ParseStep reads the same as "Item".
    int index = 0;
    int same = 0;
    for (GameObject* sibling : siblings) {
        if (sibling->name() != object.name() || sibling->IsDestroyRequested()) continue;
        if (sibling == &object) index = same;
        ++same;
    }
    if (same <= 1) return object.name();
    return object.name() + "[" + std::to_string(index) + "]";
}

// An object without a parent is numbered among the roots of all path scenes, the same list a
// rootless lookup starts from. Numbering it within its own scene would give indices that Pick
// counts differently.
std::vector<GameObject*> SiblingsOf(const GameObject& object) {
    if (object.parent()) return Children(*object.parent());
    return LoadedRoots();
}

// Escapes line feeds so that a widget's text stays on its object's single dump line, and quotes
// and backslashes so that the end of the text stays recognisable.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '\n':
                quoted += "\\n";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            default:
                quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

void AddSelectableState(std::string& line, const Selectable& selectable) {
    // Disabled takes precedence, so at most one of the two notes is added.
    if (!selectable.IsEnabled()) {
        line += " disabled";
    } else if (!selectable.IsInteractable()) {
        line += " not interactable";
    }
}

// The widgets of one object as the dump shows them, "" when none.
std::string Describe(const GameObject& object) {
    std::vector<std::string> parts;
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        std::string part;
        if (auto* text = dynamic_cast<Text*>(&component)) {
            // Text, Image, ScrollRect and CanvasGroup vanish from the dump when disabled, while
            // the Selectable widgets stay listed and get their state appended.
            if (!text->IsEnabled()) continue;
            part = "Text " + Quote(text->PlainText());
        } else if (auto* image = dynamic_cast<Image*>(&component)) {
            if (!image->IsEnabled()) continue;
            part = "Image";
            if (!image->sprite().empty()) part += " " + Quote(image->sprite());
            if (image->fillAmount() < 1.0f) part += " fill " + Number(image->fillAmount());
        } else if (auto* button = dynamic_cast<Button*>(&component)) {
            part = "Button";
            AddSelectableState(part, *button);
        } else if (auto* toggle = dynamic_cast<Toggle*>(&component)) {
            part = std::string("Toggle ") + (toggle->isOn() ? "on" : "off");
            AddSelectableState(part, *toggle);
        } else if (auto* dropdown = dynamic_cast<Dropdown*>(&component)) {
            // value() counts from zero and is shown from one: value 1 with three options prints
            // "2/3".
            part = "Dropdown " + Quote(dropdown->SelectedText()) + " " +
                   std::to_string(dropdown->value() + 1) + "/" + std::to_string(dropdown->options().size());
            AddSelectableState(part, *dropdown);
        } else if (auto* field = dynamic_cast<InputField*>(&component)) {
            part = "InputField " + Quote(field->DisplayText());
            if (field->characterLimit() > 0) part += " limit " + std::to_string(field->characterLimit());
            AddSelectableState(part, *field);
        } else if (auto* scroll = dynamic_cast<ScrollRect*>(&component)) {
            if (!scroll->IsEnabled()) continue;
            Vector2 position = scroll->normalizedPosition();
            part = "ScrollRect " + Number(position.x) + "," + Number(position.y);
        } else if (auto* group = dynamic_cast<CanvasGroup*>(&component)) {
            if (!group->IsEnabled()) continue;
            part = "CanvasGroup";
            if (group->alpha() < 1.0f) part += " alpha " + Number(group->alpha());
            if (!group->interactable()) part += " not interactable";
            if (!group->blocksRaycasts()) part += " no raycasts";
        } else {
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string line;
    for (auto& part : parts) line += " | " + part;
    return line;
}

// Appends the lines of `object` and its subtree; false when nothing there shows a widget.
bool DumpObject(const GameObject& object, const std::string& name, int depth, std::string& out) {
    // Returning here drops the whole subtree, so children of an inactive object are not visited.
    if (!object.activeInHierarchy() || object.IsDestroyRequested()) return false;
    std::string own = Describe(object);
    // The children go into a buffer of their own first, because a parent without widgets gets a
    // line only when something below it has one. The buffer also lets the parent's line come out
    // ahead of theirs.
    std::string below;
    auto children = Children(object);
    for (GameObject* child : children) DumpObject(*child, StepName(*child, children), depth + 1, below);
    if (own.empty() && below.empty()) return false;
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + name + own + "\n" + below;
    return true;
}

}  // namespace

GameObject* UI::TryFindObject(std::string_view path) {
    // Without a root an empty path names nothing; in the overload with a root it names the root
    // itself.
    if (path.empty()) return nullptr;
    return Walk(nullptr, LoadedRoots(), path);
}

GameObject* UI::TryFindObject(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    return Walk(&root, Children(root), path);
}

GameObject& UI::FindObject(std::string_view path) {
    if (GameObject* object = TryFindObject(path)) return *object;
    Fail("no object at \"" + std::string(path) + "\"");
}

GameObject& UI::FindObject(GameObject& root, std::string_view path) {
    if (GameObject* object = TryFindObject(root, path)) return *object;
    Fail("no object at \"" + std::string(path) + "\" below \"" + PathOf(root) + "\"");
}

// The dump is taken while failing, so the message shows the hierarchy at that moment. This must
// keep throwing in every case: FindObject and Require have no return after calling it.
void UI::Fail(const std::string& what) { throw UIError("[UI] " + what + "\n" + Dump()); }

namespace {

bool ClickObject(GameObject& object) {
    PointerEventData data;
    PointerEvents::Send(object, PointerEventType::Click, data);
    // Reports whether the event was marked used, not what Send returned, so a click that no
    // handler used counts as false.
    return data.used;
}

bool TypeInto(GameObject& object, const std::string& text) {
    auto* field = object.GetComponent<InputField>();
    if (!field) return false;
    // Reachability is tested first, so nothing is typed into a field the pointer cannot reach.
    return PointerEvents::CanReceive(object) && field->Type(text);
}

// Looks at the object's own Text, InputField and Dropdown in that order, then at the first enabled
// Text from GetComponentsInChildren. `found` is needed because an empty result is valid: an empty
// field reads as "" and must not be reported as having no text.
std::string Read(GameObject& object, bool* found) {
    *found = true;
    if (auto* text = object.GetComponent<Text>()) return text->PlainText();
    if (auto* field = object.GetComponent<InputField>()) return field->DisplayText();
    if (auto* dropdown = object.GetComponent<Dropdown>()) return dropdown->SelectedText();
    for (Text* text : object.GetComponentsInChildren<Text>()) {
        if (text->IsEnabled()) return text->PlainText();
    }
    *found = false;
    return {};
}

}  // namespace

bool UI::Click(std::string_view path) { return ClickObject(FindObject(path)); }
bool UI::Click(GameObject& root, std::string_view path) { return ClickObject(FindObject(root, path)); }

bool UI::Type(std::string_view path, const std::string& text) {
    GameObject& object = FindObject(path);
    // Checked here so that a missing field throws, while a field that is present but cannot be
    // operated only gives false.
    if (!object.GetComponent<InputField>()) Fail("no input field at \"" + std::string(path) + "\"");
    return TypeInto(object, text);
}

bool UI::Type(GameObject& root, std::string_view path, const std::string& text) {
    GameObject& object = FindObject(root, path);
    if (!object.GetComponent<InputField>()) Fail("no input field at \"" + std::string(path) + "\"");
    return TypeInto(object, text);
}

bool UI::Select(std::string_view path, int index) {
    GameObject& object = FindObject(path);
    auto* dropdown = object.GetComponent<Dropdown>();
    if (!dropdown) Fail("no dropdown at \"" + std::string(path) + "\"");
    return PointerEvents::CanReceive(object) && dropdown->Select(index);
}

std::string UI::ReadText(std::string_view path) {
    bool found = false;
    std::string text = Read(FindObject(path), &found);
    if (!found) Fail("no text at \"" + std::string(path) + "\"");
    return text;
}

std::string UI::ReadText(GameObject& root, std::string_view path) {
    bool found = false;
    std::string text = Read(FindObject(root, path), &found);
    if (!found) Fail("no text at \"" + std::string(path) + "\"");
    return text;
}

bool UI::Send(std::string_view path, PointerEventType type, PointerEventData data) {
    return PointerEvents::Send(FindObject(path), type, data);
}

bool UI::Drag(std::string_view path, Vector2 delta, int steps) {
    // Held through a Ref because a handler may destroy the object during the drag; the reference
    // is tested again before each later event.
    Ref<GameObject> target(FindObject(path));
    if (steps < 1) steps = 1;
    PointerEventData data;
    // When the begin is not taken, no Drag or EndDrag follows.
    if (!PointerEvents::Send(*target, PointerEventType::BeginDrag, data)) return false;
    // Each move carries an equal share: a delta of (30, 0) in 3 steps sends three moves of (10,
    // 0), with the position advancing by 10 each time. Raising `steps` to at least 1 above keeps
    // this division valid.
    data.delta = delta * (1.0f / static_cast<float>(steps));
    for (int i = 0; i < steps && target; ++i) {
        data.position = data.position + data.delta;
        PointerEvents::Send(*target, PointerEventType::Drag, data);
    }
    if (target) PointerEvents::Send(*target, PointerEventType::EndDrag, data);
    // Still true when the object disappeared midway, since only the begin decides the result.
    return true;
}

bool UI::Scroll(std::string_view path, Vector2 delta) {
    PointerEventData data;
    data.scrollDelta = delta;
    return PointerEvents::Send(FindObject(path), PointerEventType::Scroll, data);
}

std::string UI::Dump() {
    std::string out;
    for (const Scene& scene : PathScenes()) {
        std::string lines;
        // The names are counted over the roots of all scenes, not just this one, to agree with
        // PathOf and the lookups.
        auto roots = LoadedRoots();
        for (GameObject* root : scene.GetRootGameObjects())
            DumpObject(*root, StepName(*root, roots), 1, lines);
        if (lines.empty()) continue;
        bool kept = EngineState::Current().persistent && scene == Scene(EngineState::Current().persistent);
        std::string title = kept ? std::string("(kept across scenes)") : scene.name();
        out += "Scene " + title + "\n" + lines;
    }
    if (out.empty()) out = "(no UI shown)\n";
    return out;
}

std::string UI::Dump(GameObject& root) {
    std::string out;
    // The given root starts at depth 0 under its bare name, while scene roots start at depth 1
    // below their "Scene" line.
    DumpObject(root, root.name(), 0, out);
    if (out.empty()) out = "(no UI shown)\n";
    return out;
}

std::string UI::PathOf(const GameObject& object) {
    // Builds the path from the object upwards, putting each parent's step in front and numbering
    // it among that parent's own siblings.
    std::string path = StepName(object, SiblingsOf(object));
    for (const GameObject* node = object.parent(); node; node = node->parent()) {
        path = StepName(*node, SiblingsOf(*node)) + "/" + path;
    }
    return path;
}

}  // namespace vxc::engine
