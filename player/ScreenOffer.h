#pragma once
// ScreenOffer: what a player could operate on the screen right now, read from the UI tree as
// the dump reads it: buttons, toggles and other click handlers to press, input fields to type
// into, dropdowns to choose from, scroll areas to scroll. An object counts when it is active,
// pointer events reach it and its widget can be operated (enabled, interactable, no group
// forbidding it). Listed in the dump's order, so a seed picks the same object on the same
// screen.
//
// The engine lays nothing out, so it cannot tell what a popup hides; the game can: an object
// for which `covers` holds (a popup, a full screen) is drawn over everything before it in the
// dump's order, and what lies there is offered no more while it shows.

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace vxc::player {

struct Offer {
    enum class Kind { Press, Type, Choose, Scroll };
    Kind kind = Kind::Press;
    std::string path;
    // Choose: how many options the dropdown has.
    int options = 0;

    // The kind and the path, one text per object and way to operate it.
    std::string Key() const;
};

class ScreenOffer {
public:
    using Covers = std::function<bool(const engine::GameObject& object)>;

    static std::vector<Offer> Collect(const Covers& covers = {});

    // The paths of the widgets that show but cannot be operated now (turned off, not
    // interactable), in the dump's order.
    static std::vector<std::string> ShownOff();

    // The screens the offers belong to, for the count of screens reached, sorted: an offer's
    // path up to its last step whose name holds "Screen" or "Popup" and is no "...Button" (without one, the object's
    // parent), and one step further when every offer of that screen lies below that one panel.
    // Sibling indexes are dropped.
    static std::vector<std::string> ScreensOf(const std::vector<Offer>& offers);

    // A path (or an offer's key) without its sibling indexes: "A/Row[2]/B" reads "A/Row/B".
    static std::string Unindexed(const std::string& path);

    // What the screen shows (the dump) with every digit dropped, so that a clock or a countdown
    // ticking does not count as a change.
    static std::string Signature();
};

}  // namespace vxc::player
