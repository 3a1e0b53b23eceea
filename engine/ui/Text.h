#pragma once
// Text: a UI label. The raw string keeps its rich-text tags as written (what the game set);
// PlainText is what the player reads (see RichText.h).

#include <string>

#include "engine/ui/Graphic.h"

namespace vxc::engine {

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    std::string PlainText() const;

    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }

private:
    std::string _text;
    float _fontSize = 36.0f;
};

}  // namespace vxc::engine
