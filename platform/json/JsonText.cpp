/*
 * Writes JSON values as compact text and parses text back into values. Writing recurses through
 * the value and appends to one string, replacing invalid UTF-8 so that strings come out as valid
 * UTF-8. Parsing feeds the events of nlohmann's SAX parser to a builder that keeps one frame per
 * open array or object; a closed level becomes a finished value in its parent, and the outermost
 * one becomes the root. Blank input yields no value, which is kept apart from a failure.
 */
#include "platform/json/JsonText.h"

#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/json/NumberText.h"

namespace vxc::platform::json {

namespace {

// U+FFFD, the Unicode replacement character, in UTF-8.
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    // These bounds apply to the second byte only, the one place where overlong forms, surrogates
    // and values past U+10FFFF show; later bytes take the full 80 to BF range.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps the reads below
    // in bounds.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

void AppendString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // start of the run of characters copied as they are
    std::size_t i = 0;
    const auto flush = [&] { out.append(text.data() + plain, i - plain); };
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Plain ASCII only extends the pending run, so long stretches are copied in one append.
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length != 0) {
                i += length;
                continue;
            }
            flush();
            out += REPLACEMENT;
            // Skips a single byte, so the scan resumes at the next one and a valid character after
            // a bad byte survives. A text ending in the cut-off pair E2 82 yields two replacement
            // characters.
            plain = ++i;
            continue;
        }
        flush();
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
        }
        plain = ++i;
    }
    flush();
    out += '"';
}

template <class I>
void AppendInteger(std::string& out, I value) {
    // The longest 64-bit integer takes 20 characters, sign included, so the conversion cannot run
    // out of room and its error code needs no check.
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

}  // namespace

// Appends without clearing what the string already holds. Each nesting level takes one more call
// on the stack.
void AppendDump(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            out += "null";
            break;
        case Json::value_t::boolean:
            out += value.get_ref<const Json::boolean_t&>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            AppendInteger(out, value.get_ref<const Json::number_integer_t&>());
            break;
        case Json::value_t::number_unsigned:
            AppendInteger(out, value.get_ref<const Json::number_unsigned_t&>());
            break;
        case Json::value_t::number_float:
            AppendDouble(out, value.get_ref<const Json::number_float_t&>());
            break;
        case Json::value_t::string:
            AppendString(out, value.get_ref<const Json::string_t&>());
            break;
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value.get_ref<const Json::array_t&>()) {
                if (!first) out += ',';
                first = false;
                AppendDump(out, element);
            }
            out += ']';
            break;
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, key);
                out += ':';
                AppendDump(out, member);
            }
            out += '}';
            break;
        }
        case Json::value_t::binary: {
            // Never produced by the mapping; written as the list of its bytes.
            out += '[';
            bool first = true;
            for (const std::uint8_t byte : value.get_ref<const Json::binary_t&>()) {
                if (!first) out += ',';
                first = false;
                AppendInteger(out, byte);
            }
            out += ']';
            break;
        }
    }
}

std::string Dump(const Json& value) {
    std::string out;
    AppendDump(out, value);
    return out;
}

// These four are the whitespace characters of JSON. An empty text counts as blank.
bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

namespace {

// Builds the value from parser events. nlohmann's own builder inserts every object member through
// a look-up for a duplicate, which is linear in an ordered object; this one collects a level's
// members and moves them into place once the object closes. A repeated key is kept twice, so
// reading applies both and the later one wins, as with the standard builder.
class DomBuilder {
public:
    explicit DomBuilder(Json& root) : _root(root) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(Json(value)); }
    // The parser clears its buffer before the next token, so its text may be taken.
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(true); }
    // The key waits in its object's frame until the value arrives. A nested value opens a frame of
    // its own, so the waiting key is not overwritten.
    bool key(Json::string_t& key) {
        _frames[_depth - 1].Key = std::move(key);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        std::string_view message = error.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
        if (const auto end = message.find("] ");
            !message.empty() && message[0] == '[' && end != std::string_view::npos) {
            message.remove_prefix(end + 2);
        }
        // Copies the message, because the view points into the exception, which need not outlive
        // this call. Returning false makes the parser stop and report failure.
        _error = message;
        return false;
    }

    const std::string& Error() const { return _error; }

private:
    // One open level. An object fills Key and Members, an array fills Elements; the frame is
    // reused for later levels at the same depth.
    struct Frame {
        bool IsObject = false;
        std::string Key;
        std::vector<std::pair<std::string, Json>> Members;
        Json::array_t Elements;
    };

    // Puts a finished value where it belongs: in the root when no level is open, otherwise in the
    // innermost open one.
    bool Add(Json&& value) {
        if (_depth == 0) {
            _root = std::move(value);
            return true;
        }
        Frame& frame = _frames[_depth - 1];
        if (frame.IsObject) {
            frame.Members.emplace_back(std::move(frame.Key), std::move(value));
        } else {
            frame.Elements.push_back(std::move(value));
        }
        return true;
    }

    bool Open(bool isObject) {
        // Bounds nesting during parsing. The message is set here because a handler that returns
        // false ends the parse without a parse_error event.
        if (_depth == MAX_DEPTH) {
            _error = "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels";
            return false;
        }
        // Adds a frame only when this depth is reached for the first time. Growth may move the
        // frames, so references to them must not be held across Open.
        if (_frames.size() == _depth) _frames.emplace_back();
        _frames[_depth].IsObject = isObject;
        ++_depth;
        return true;
    }

    // For {"a":[1]}, closing the array moves [1] out of the second frame, lowers the depth to 1
    // and adds it to the first frame under "a"; closing the object then lowers the depth to 0 and
    // sets the root.
    bool Close() {
        Frame& frame = _frames[_depth - 1];
        Json value;
        if (frame.IsObject) {
            value = Json::object();
            auto& members = value.get_ref<Json::object_t&>();
            members.reserve(frame.Members.size());
            for (auto& [key, member] : frame.Members) members.emplace_back(std::move(key), std::move(member));
            // Clearing empties the list but keeps its storage for the next object at this depth.
            frame.Members.clear();
        } else {
            value = Json::array();
            value.get_ref<Json::array_t&>() = std::move(frame.Elements);
            // A moved-from vector has unspecified contents, so it is emptied explicitly before the
            // frame is used again.
            frame.Elements.clear();
        }
        // Must drop before Add, or the value would go into the frame just closed instead of its
        // parent.
        --_depth;
        return Add(std::move(value));
    }

    Json& _root;
    std::vector<Frame> _frames;
    // The number of open levels, not of frames: the innermost is _frames[_depth - 1], and closed
    // frames may remain beyond it.
    std::size_t _depth = 0;
    std::string _error;
};

}  // namespace

Result<Json> Parse(std::string_view text) {
    // Has to be tested first, since the parser reports an error for text without a value.
    if (IsBlank(text)) return Result<Json>::None();
    Json root;
    DomBuilder builder(root);
    // The parser is strict by default, so anything but whitespace after the first value also
    // fails.
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
        return Result<Json>::Failure("invalid JSON: " + builder.Error());
    }
    return root;
}

}  // namespace vxc::platform::json
