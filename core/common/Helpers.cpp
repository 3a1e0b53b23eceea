/*
 * Validates e-mail, password and user name texts and formats colours and durations. The e-mail and
 * password checks share one strict UTF-8 decoder, so they judge characters rather than bytes and
 * refuse text that does not decode. The user name check reads bytes directly because it accepts
 * ASCII only. No state is kept between calls.
 */
#include "core/common/Helpers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vxc {
namespace {

// Strict UTF-8 decoding: overlong forms, surrogates and values above U+10FFFF are refused.
// Calls onCodePoint for each character and returns false at the first invalid sequence.
template <class OnCodePoint>
bool ForEachCodePoint(std::string_view text, OnCodePoint&& onCodePoint) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t codePoint;
        std::size_t length;
        if (lead < 0x80) {
            codePoint = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // The mask keeps the payload bits of the lead byte. C0 and C1 are not accepted as
            // leads because they could only begin overlong forms.
            codePoint = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            codePoint = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            codePoint = lead & 0x07;
            length = 4;
        } else {
            // Reached by a continuation byte in lead position (80 to BF), by C0 and C1, and by F5
            // to FF.
            return false;
        }
        // Keeps the loop below from reading past the end when the last character is cut short. The
        // subtraction cannot wrap, since i is below the size here.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds 6 bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Lead bytes alone do not rule these out: E0 80 80 decodes to 0, and F4 90 80 80 to
        // 0x110000.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
            return false;
        }
        // Characters before an invalid sequence have already been delivered, so a caller must also
        // check the returned value.
        onCodePoint(codePoint);
        i += length;
    }
    return true;
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool IsLower(char32_t c) { return c >= U'a' && c <= U'z'; }
bool IsUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::string CountWithUnit(int count, std::string_view unit) {
    std::string text = std::to_string(count);
    text += ' ';
    text += unit;
    // Zero takes the plural too: "0 seconds".
    if (count != 1) text += 's';
    return text;
}

// Low 8 bits of the channel times 255, truncated toward zero.
unsigned ChannelByte(float channel) {
    const float scaled = channel * 255.0f;
    std::int64_t whole = 0;
    // NaN and values outside the 32-bit range are settled first, because casting a float that the
    // integer type cannot hold is undefined.
    if (std::isnan(scaled)) {
        whole = 0;
    } else if (scaled >= 2147483647.0f) {
        whole = std::numeric_limits<std::int32_t>::max();
    } else if (scaled <= -2147483648.0f) {
        whole = std::numeric_limits<std::int32_t>::min();
    } else {
        whole = static_cast<std::int64_t>(scaled);
    }
    // Values beyond one byte wrap instead of clamping: a channel of 2.0 scales to 510 and gives
    // 254, while 0.5 gives 127.
    return static_cast<unsigned>(static_cast<std::uint64_t>(whole) & 0xFFu);
}

}  // namespace

bool Helpers::IsValidEmail(std::string_view email) {
    std::u32string chars;
    chars.reserve(email.size());
    if (email.empty() || !ForEachCodePoint(email, [&](char32_t c) { chars += c; })) return false;
    for (char32_t c : chars) {
        if (IsWhiteSpace(c)) return false;
    }
    const std::size_t at = chars.find(U'@');
    // Exactly one "@" is allowed, and not as the first character.
    if (at == std::u32string::npos || at == 0 || chars.find(U'@', at + 1) != std::u32string::npos)
        return false;
    // A "." with at least one character between it and the "@" and one after it.
    for (std::size_t i = at + 2; i + 1 < chars.size(); ++i) {
        if (chars[i] == U'.') return true;
    }
    return false;
}

bool Helpers::IsValidPassword(std::string_view password) {
    if (password.empty()) return false;
    std::size_t count = 0;
    bool lower = false, upper = false, digit = false, lineFeed = false;
    const bool decoded = ForEachCodePoint(password, [&](char32_t c) {
        lower = lower || IsLower(c);
        upper = upper || IsUpper(c);
        digit = digit || IsDigit(c);
        lineFeed = lineFeed || c == U'\n';
        ++count;
    });
    // The minimum of 8 counts characters, not bytes. Letters and digits outside ASCII add to the
    // count but do not meet the lower, upper or digit requirement.
    return decoded && !lineFeed && count >= 8 && lower && upper && digit;
}

bool Helpers::IsValidUsername(std::string_view username) {
    // The size is in bytes, which equals characters for the ASCII names that pass the loop below.
    if (username.empty() || username.size() > 16) return false;
    for (char c : username) {
        const auto u = static_cast<unsigned char>(c);
        if (!(IsLower(u) || IsUpper(u) || IsDigit(u) || u == '-')) return false;
    }
    return true;
}

std::string Helpers::ToHexString(const engine::Color& color) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(8);
    // Alpha comes last, so opaque red gives "FF0000FF".
    for (float channel : {color.r, color.g, color.b, color.a}) {
        const unsigned byte = ChannelByte(channel);
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

std::string Helpers::FormatTime(int seconds) {
    // Negative values also end here, as in "-5 seconds".
    if (seconds < 60) return CountWithUnit(seconds, "second");
    if (seconds < 3600) {
        std::string text = CountWithUnit(seconds / 60, "minute");
        // A zero remainder is left out: 125 gives "2 minutes 5 seconds", 120 just "2 minutes".
        if (seconds % 60 != 0) text += ' ' + CountWithUnit(seconds % 60, "second");
        return text;
    }
    std::string text = CountWithUnit(seconds / 3600, "hour");
    const int rest = seconds % 3600;
    // From one hour on, seconds are dropped: 3725 gives "1 hour 2 minutes" and 3630 gives "1
    // hour".
    if (rest >= 60) text += ' ' + CountWithUnit(rest / 60, "minute");
    return text;
}

}  // namespace vxc
