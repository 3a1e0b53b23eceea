#pragma once
// Image: a sprite shown on the UI, by name ("" for none), tinted by its colour. The fill
// amount (0 to 1, clamped) is how much of a filled image (bars, radial timers) shows.

#include <string>

#include "engine/ui/Graphic.h"

namespace vxc::engine {

class Image : public Graphic {
public:
    const std::string& sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    // The material by name ("" for the default one), e.g. a greyscale shader.
    const std::string& material() const { return _material; }
    void SetMaterial(std::string material) { _material = std::move(material); }

private:
    std::string _sprite;
    std::string _material;
    float _fillAmount = 1.0f;
};

}  // namespace vxc::engine
