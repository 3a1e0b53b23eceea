#pragma once
// SpriteRenderer: draws a sprite (a picture asset's name) at its object's place in the world,
// tinted by its colour; its alpha fades it (Tween::Fade works on it as on any Graphic). Unlike
// the UI widgets it takes no pointer events.

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace vxc::engine {

class SpriteRenderer : public Graphic {
public:
    SpriteRenderer() { SetRaycastTarget(false); }

    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

private:
    std::string _sprite;
};

}  // namespace vxc::engine
