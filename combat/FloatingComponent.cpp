/*
 * Drives labels that rise and fade, one kind for text and one for images. Init fills the label and
 * starts FloatAndFade, which after a delay runs Float and the virtual Fade side by side. The
 * destroy timer set in Start runs apart from these coroutines, so it removes the object even if
 * they never begin.
 */
#include "combat/FloatingComponent.h"

#include <algorithm>

#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"

namespace vxc {

void FloatingComponent::Start() {
    RegisterInvocable(DESTROY_INVOCATION, [this] { engine::Object::Destroy(&gameObject()); });
    // With the defaults this fires 1.2 + 1.0 = 2.2 s after Start. Text fades out by about 1.2 +
    // 0.5 = 1.7 s and is gone before that, roughly halfway through its rise.
    Invoke(DESTROY_INVOCATION, _floatDelay + _floatDuration);
}

engine::Routine FloatingComponent::FloatAndFade() {
    co_await engine::WaitForSeconds(_floatDelay);
    // Neither coroutine is awaited, so the rise and the fade overlap.
    StartCoroutine(Float());
    StartCoroutine(Fade());
}

engine::Routine FloatingComponent::Float() {
    const engine::Vector3 start = transform().position();
    const engine::Vector3 end = start + engine::Vector3{0, _floatDistance, 0};
    float elapsed = 0;
    while (elapsed < _floatDuration) {
        elapsed += engine::Time::deltaTime();
        // The clamp stops a long last frame from overshooting: halfway through, a start y of 100
        // with distance 50 gives 125, and past the end it stays at 150.
        transform().SetPosition(start + (end - start) * std::clamp(elapsed / _floatDuration, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
    // Also places the label when the duration is 0 and the loop never runs.
    transform().SetPosition(end);
}

engine::Routine FloatingComponent::Fade() {
    co_await engine::NextFrame{};
    engine::Object::Destroy(&gameObject());
}

engine::Routine FloatingComponent::FadeGraphic(engine::Ref<engine::Graphic> graphic) {
    if (!graphic) co_return;
    // Read when the fade begins, so the colour chosen in Init is kept and only alpha changes.
    const engine::Color from = graphic->color();
    engine::Color to = from;
    to.a = 0;
    float elapsed = 0;
    // The handle is tested again after each frame, as the graphic may be destroyed during the
    // wait.
    while (elapsed < _fadeDuration && graphic) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / _fadeDuration, 0.0f, 1.0f);
        graphic->SetColor({from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                           from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t});
        co_await engine::NextFrame{};
    }
    if (graphic) graphic->SetColor(to);
}

void FloatingText::Init(const std::string& text, bool heal) {
    if (!_text) return;
    _text->SetText(text);
    engine::Color color = engine::Color::White();
    if (!heal) {
        const LocalDataStorage* storage = LocalDataStorage::Instance();
        const auto& live =
            storage && storage->FirestoreData ? storage->FirestoreData->GetMatchData() : nullptr;
        // The flag is read once, at Init; a later change in the record doesn't recolour this
        // label.
        if (live && live->IsCriticalDamage) color = CRITICAL_COLOR;
    }
    _text->SetColor(color);
    StartCoroutine(FloatAndFade());
}

engine::Routine FloatingText::Fade() {
    co_await FadeGraphic(_text.Get());
    co_await FloatingComponent::Fade();
}

void FloatingText::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        root.AddComponent<FloatingText>().SetText(&root.AddComponent<engine::Text>());
        return root;
    });
}

void FloatingImage::Init(const std::string& sprite) {
    if (_image) _image->SetSprite(sprite);
    StartCoroutine(FloatAndFade());
}

// Leaves out the base Fade, which would destroy the object before the rise is over.
engine::Routine FloatingImage::Fade() { co_await FadeGraphic(_image.Get()); }

void FloatingImage::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        root.AddComponent<FloatingImage>().SetImage(&root.AddComponent<engine::Image>());
        return root;
    });
}

}  // namespace vxc
