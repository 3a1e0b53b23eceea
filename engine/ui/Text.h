#pragma once
// Text: a UI label. The raw string keeps its rich-text tags as written (what the game set);
// PlainText is what the player reads (see RichText.h). With rich text off (it is on by default)
// the label applies no tag: PlainText, and so the dump, is the raw string, tags and all. Labels
// that show text from outside (a player's name) turn it off.

#include <string>

#include "engine/ui/Graphic.h"

namespace vxc::engine {

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    std::string PlainText() const;

    bool richText() const { return _richText; }
    void SetRichText(bool richText) { _richText = richText; }

    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }

private:
    std::string _text;
    float _fontSize = 36.0f;
    bool _richText = true;
};

}  // namespace vxc::engine
