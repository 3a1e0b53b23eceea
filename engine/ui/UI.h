#pragma once
// UI: reach widgets by name path and operate them as a player would; the text dump of
// what the screen shows.
//
// Paths are object names joined by '/', "Canvas/Popup/OkButton". Without a root, the first
// name is a root object of a loaded scene (scenes in load order, then the keep-across-
// scenes objects); with a root, the path starts below it (the empty path is the root).
// Among siblings of one name, "Name" is the first and "Name[2]" the third; PathOf writes
// the index whenever a name repeats, and the dump shows the same names.
//
// Find/FindObject throw UIError (its message names the path and carries the dump) when
// nothing is there; the TryFind forms return null. The operations act only where a player
// could: the object active and reachable by the pointer (PointerEvents::CanReceive), the
// widget able to be operated (Selectable::CanOperate); they say whether they acted.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace vxc::engine {

class UIError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UI {
public:
    static GameObject* TryFindObject(std::string_view path);
    static GameObject* TryFindObject(GameObject& root, std::string_view path);
    static GameObject& FindObject(std::string_view path);
    static GameObject& FindObject(GameObject& root, std::string_view path);

    // The first component of type T on the object at the path.
    template <class T>
    static T* TryFind(std::string_view path) {
        GameObject* object = TryFindObject(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* TryFind(GameObject& root, std::string_view path) {
        GameObject* object = TryFindObject(root, path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T& Find(std::string_view path) {
        return Require<T>(FindObject(path), path);
    }
    template <class T>
    static T& Find(GameObject& root, std::string_view path) {
        return Require<T>(FindObject(root, path), path);
    }

    // A tap: a pointer click on the object (Button, Toggle or any click handler there or
    // above). True when a handler acted on it.
    static bool Click(std::string_view path);
    static bool Click(GameObject& root, std::string_view path);
    // Types into the InputField at the path (InputField::Type). Throws UIError when there
    // is none.
    static bool Type(std::string_view path, const std::string& text);
    static bool Type(GameObject& root, std::string_view path, const std::string& text);
    // Picks an option of the Dropdown at the path. Throws UIError when there is none.
    static bool Select(std::string_view path, int index);
    // What the player reads at the path: a Text's plain view, an InputField's shown text, a
    // Dropdown's chosen option, else the first active Text below. Throws UIError when the
    // object shows no text.
    static std::string ReadText(std::string_view path);
    static std::string ReadText(GameObject& root, std::string_view path);

    // Pointer events by path. Throws UIError when nothing is at the path.
    static bool Send(std::string_view path, PointerEventType type, PointerEventData data = {});
    // A whole drag: begin, `steps` moves adding up to `delta`, end. True when the begin
    // reached a handler.
    static bool Drag(std::string_view path, Vector2 delta, int steps = 1);
    // A wheel step over the object.
    static bool Scroll(std::string_view path, Vector2 delta);

    // The dump: a "Scene <name>" line per scene (the kept objects under "Scene (kept across
    // scenes)"), then one line per active object that shows a widget or holds one below it,
    // indented two blanks per level: its path step, then " | " and each enabled widget:
    //   Text "plain view"            (new lines written \n)
    //   Image "sprite" fill 0.25     (fill only below 1)
    //   Button / Toggle on|off / Dropdown "choice" 2/3 / InputField "****" limit 8
    //                                (each followed by " not interactable" or " disabled")
    //   ScrollRect 0.00,1.00         (horizontal, vertical)
    //   CanvasGroup alpha 0.50 not interactable no raycasts (only what differs)
    // "(no UI shown)" when nothing shows.
    static std::string Dump();
    static std::string Dump(GameObject& root);
    // The path of an object from its scene's root, as Find reads it.
    static std::string PathOf(const GameObject& object);

private:
    template <class T>
    static T& Require(GameObject& object, std::string_view path) {
        if (T* component = object.GetComponent<T>()) return *component;
        Fail("no such widget at \"" + std::string(path) + "\"");
    }
    [[noreturn]] static void Fail(const std::string& what);
};

}  // namespace vxc::engine
