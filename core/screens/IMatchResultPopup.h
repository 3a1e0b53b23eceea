#pragma once
// What the menu's match screens need of the match result popup they open after a surrender: the
// popup belongs to the combat screens and is found by this interface on the object made from its
// template ("SurrenderPopup"), whose close button is its "CloseButton" child.

namespace vxc {

class IMatchResultPopup {
public:
    static constexpr char TEMPLATE_NAME[] = "SurrenderPopup";
    static constexpr char CLOSE_BUTTON[] = "CloseButton";

    virtual ~IMatchResultPopup() = default;

    // Fills the popup from the stored match result; the opener has wired the close button.
    virtual void Init() = 0;
    // Destroys the popup.
    virtual void Close() = 0;
};

}  // namespace vxc
