#pragma once
// InputField: a text the player types.
// - contentType limits what typing accepts (programmatic SetText is not filtered):
//   Standard and Password take anything; IntegerNumber digits with one leading '-';
//   DecimalNumber adds one '.'; Alphanumeric ASCII letters and digits; Pin digits;
//   EmailAddress ASCII letters, digits, one '@' and !#$%&'*+-/=?^_`{|}~. Password and Pin are
//   shown masked, one '*' per character.
// - characterLimit (0 = none) counts characters (UTF-8 code points) and applies to SetText
//   (the text is cut) and to typing (further characters are ignored).
// - SetText raises onValueChanged when the text changes; SetTextWithoutNotify does not.
// - Type(text) is the player typing: only while the field can be operated; each accepted
//   character is appended and raises onValueChanged with the text so far; rejected ones
//   are skipped; then, the player leaving the field, onEndEdit is raised once with the
//   final text (also when nothing was accepted). Returns false when refused.
// - textComponent, when set, shows DisplayText(); placeholder, when set, is enabled
//   exactly while the text is empty.

#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace vxc::engine {

enum class InputContentType {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    EmailAddress,
    Password,
    Pin
};

class InputField : public Selectable {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // What the field shows: the text, or its mask for Password and Pin.
    std::string DisplayText() const;
    bool IsMasked() const;

    InputContentType contentType() const { return _contentType; }
    void SetContentType(InputContentType type);
    int characterLimit() const { return _characterLimit; }
    // Negative limits count as 0; a lower limit cuts the current text (with notification).
    void SetCharacterLimit(int limit);

    bool Type(const std::string& typed);

    Ref<Text> textComponent() const { return _textComponent; }
    void SetTextComponent(Ref<Text> text);
    Ref<Graphic> placeholder() const { return _placeholder; }
    void SetPlaceholder(Ref<Graphic> placeholder);

    // Characters (UTF-8 code points) in `text`.
    static int CharacterCount(const std::string& text);

private:
    void Apply(std::string text, bool notify);
    bool Accepts(const std::string& character) const;
    void RefreshShown();

    std::string _text;
    InputContentType _contentType = InputContentType::Standard;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
};

}  // namespace vxc::engine
