/*
 * Stores the typed text and keeps the shown text, mask and placeholder in step with it. Every text
 * change passes through Apply, which enforces the limit, drops non-changes, refreshes the widgets
 * and only then notifies. Type splits its input into UTF-8 characters, filters each through
 * Accepts against the text so far, and appends through Apply. Handlers run in the middle of this
 * and may alter the field, so its state is read afresh for each character.
 */
#include "engine/ui/InputField.h"

#include <string_view>

namespace vxc::engine {
namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so counting the other bytes counts code
// points.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length in bytes of the character starting at `i`.
std::size_t CharacterLength(const std::string& text, std::size_t i) {
    // Starting one past `i` makes the length at least 1, even on a stray continuation byte, so
    // loops that advance by it always end.
    std::size_t end = i + 1;
    while (end < text.size() && IsContinuation(text[end])) ++end;
    return end - i;
}

// The first `limit` characters of `text`.
std::string Cut(const std::string& text, int limit) {
    std::size_t i = 0;
    // Advances by whole characters, so the cut never splits a multi-byte sequence.
    for (int n = 0; n < limit && i < text.size(); ++n) i += CharacterLength(text, i);
    return text.substr(0, i);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

int InputField::CharacterCount(const std::string& text) {
    int count = 0;
    for (char c : text) {
        if (!IsContinuation(c)) ++count;
    }
    return count;
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::Apply(std::string text, bool notify) {
    if (_characterLimit > 0 && CharacterCount(text) > _characterLimit) text = Cut(text, _characterLimit);
    // Compared after the cut: with a limit of 3, setting "abcd" over "abc" changes nothing and
    // raises no event.
    if (text == _text) return;
    _text = std::move(text);
    RefreshShown();
    if (notify) {
        // The event passes a reference, so handing out `_text` itself would let one handler's
        // change show up in the argument the next one reads.
        std::string current = _text;  // a handler may change the field
        onValueChanged.Invoke(current);
    }
}

bool InputField::IsMasked() const {
    return _contentType == InputContentType::Password || _contentType == InputContentType::Pin;
}

std::string InputField::DisplayText() const {
    return IsMasked() ? std::string(static_cast<std::size_t>(CharacterCount(_text)), '*') : _text;
}

void InputField::SetContentType(InputContentType type) {
    _contentType = type;
    // The stored text is not filtered again; only its display may change, between plain and
    // masked.
    RefreshShown();
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    Apply(_text, true);
}

bool InputField::Accepts(const std::string& character) const {
    if (_contentType == InputContentType::Standard || _contentType == InputContentType::Password) return true;
    if (character.size() != 1) return false;  // the other types take ASCII only
    char c = character[0];
    switch (_contentType) {
        case InputContentType::IntegerNumber:
            // The sign is accepted only as the first character, so it cannot be typed once any
            // text is present.
            return IsDigit(c) || (c == '-' && _text.empty());
        case InputContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && _text.empty()) ||
                   (c == '.' && _text.find('.') == std::string::npos);
        case InputContentType::Alphanumeric:
            return IsDigit(c) || IsLetter(c);
        case InputContentType::Pin:
            return IsDigit(c);
        case InputContentType::EmailAddress:
            if (c == '@') return _text.find('@') == std::string::npos;
            return IsDigit(c) || IsLetter(c) ||
                   std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
        case InputContentType::Standard:
        case InputContentType::Password:
            break;
    }
    return true;
}

bool InputField::Type(const std::string& typed) {
    if (!CanOperate()) return false;
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t length = CharacterLength(typed, i);
        std::string character = typed.substr(i, length);
        i += length;
        // Stops the typing but still falls through to onEndEdit, as does reaching the limit below.
        if (!CanOperate()) break;  // a handler may have locked the field
        if (_characterLimit > 0 && CharacterCount(_text) >= _characterLimit) break;
        // Each character is judged against what earlier ones left: typing "1.2.3" into an empty
        // DecimalNumber field skips the second point and yields "1.23".
        if (!Accepts(character)) continue;
        Apply(_text + character, true);
    }
    // Copied for the same reason as in Apply: an onEndEdit handler may set the text.
    std::string final = _text;
    onEndEdit.Invoke(final);
    return true;
}

void InputField::SetTextComponent(Ref<Text> text) {
    _textComponent = std::move(text);
    RefreshShown();
}

void InputField::SetPlaceholder(Ref<Graphic> placeholder) {
    _placeholder = std::move(placeholder);
    RefreshShown();
}

void InputField::RefreshShown() {
    if (auto* shown = _textComponent.Get()) shown->SetText(DisplayText());
    if (auto* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

}  // namespace vxc::engine
