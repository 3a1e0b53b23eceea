/*
 * Converts bytes to hex text and back, high digit first. FromHex gives all the bytes or nothing,
 * and an empty text gives an empty byte string, not a failure.
 */
#include "platform/crypto/Hex.h"

namespace vxc::platform::crypto {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ToHex(ByteView data) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (const std::uint8_t byte : data) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0xF];
    }
    return text;
}

std::optional<Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes data;
    data.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = DigitValue(text[i]);
        const int low = DigitValue(text[i + 1]);
        // Checked before combining, since -1 would corrupt the byte; "4d" gives 4 and 13, so 4 *
        // 16 + 13 = 77.
        if (high < 0 || low < 0) return std::nullopt;
        data.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return data;
}

}  // namespace vxc::platform::crypto
