#pragma once
// FloatingComponent: a label that rises and fades above a panel, then goes: when it starts it
// schedules its own destruction after _floatDelay + _floatDuration; FloatAndFade waits
// _floatDelay of game time, then rises _floatDistance over _floatDuration while it fades over
// _fadeDuration. FloatingText (damage numbers) destroys itself one frame after its fade;
// FloatingImage (reactions) rises the whole way and goes with the timer.

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class FloatingComponent : public engine::Component {
public:
    static constexpr float FLOAT_DISTANCE = 50.0f;
    static constexpr float FLOAT_DURATION = 1.0f;
    static constexpr float FLOAT_DELAY = 1.2f;
    static constexpr float FADE_DURATION = 0.5f;
    static constexpr char DESTROY_INVOCATION[] = "DestroySelf";

protected:
    void Start() override;
    engine::Routine FloatAndFade();
    engine::Routine Float();
    virtual engine::Routine Fade();
    // Blends the graphic's colour to transparent over _fadeDuration.
    engine::Routine FadeGraphic(engine::Ref<engine::Graphic> graphic);

    float _floatDistance = FLOAT_DISTANCE;
    float _floatDuration = FLOAT_DURATION;
    float _floatDelay = FLOAT_DELAY;
    float _fadeDuration = FADE_DURATION;
};

class FloatingText : public FloatingComponent {
public:
    static constexpr char TEMPLATE_NAME[] = "FloatingText";
    static constexpr engine::Color CRITICAL_COLOR{1.0f, 0.5f, 0.0f, 1.0f};

    void SetText(engine::Text* text) { _text = text; }
    // White; a loss in orange when the live record's last hit was critical.
    void Init(const std::string& text, bool heal);

    static void RegisterTemplate();

protected:
    engine::Routine Fade() override;

private:
    engine::Ref<engine::Text> _text;
};

class FloatingImage : public FloatingComponent {
public:
    static constexpr char TEMPLATE_NAME[] = "FloatingImage";

    void SetImage(engine::Image* image) { _image = image; }
    void Init(const std::string& sprite);

    static void RegisterTemplate();

protected:
    engine::Routine Fade() override;

private:
    engine::Ref<engine::Image> _image;
};

}  // namespace vxc
