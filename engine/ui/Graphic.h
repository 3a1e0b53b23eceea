#pragma once
// Graphic: base of the widgets that draw (Text, Image): a colour and whether pointer
// events aimed at it may hit it.

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace vxc::engine {

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Shortcut for the alpha channel alone (fades).
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace vxc::engine
