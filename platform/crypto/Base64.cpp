/*
 * Turns three bytes into four characters of six bits each, and back. Both variants share Encode
 * and Decode and differ only in the alphabet table and the padding rule. Decoding runs
 * StripPadding first, because "=" is in neither alphabet and Decode would refuse it.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace vxc::platform::crypto {

namespace {

constexpr char STANDARD[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char URL[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverts an alphabet at compile time; -1 marks characters outside it. The unsigned char index
// keeps characters above 127 from becoming negative offsets.
constexpr std::array<std::int8_t, 256> ReverseOf(const char* alphabet) {
    std::array<std::int8_t, 256> reverse{};
    for (auto& value : reverse) value = -1;
    for (int i = 0; i < 64; ++i)
        reverse[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return reverse;
}

constexpr auto STANDARD_REVERSE = ReverseOf(STANDARD);
constexpr auto URL_REVERSE = ReverseOf(URL);

std::string Encode(ByteView data, const char* alphabet, bool pad) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // "Man" is 77, 97, 110, which splits into 19, 22, 5, 46 and gives "TWFu".
        const std::uint32_t group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += alphabet[group & 63];
    }
    const std::size_t rest = data.size() - i;
    // One byte left gives two characters and two bytes give three, with the missing low bits zero:
    // "M" (77) becomes 19 and 16, so "TQ", then "==" when padded.
    if (rest > 0) {
        const std::uint32_t group = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        if (rest == 2) text += alphabet[(group >> 6) & 63];
        if (pad) text.append(3 - rest, '=');
    }
    return text;
}

// text without its padding; the caller has checked the padding itself.
std::optional<Bytes> Decode(std::string_view text, const std::array<std::int8_t, 256>& reverse) {
    // A single leftover character holds six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    Bytes data;
    data.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        const int value = reverse[static_cast<unsigned char>(c)];
        if (value < 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        // group keeps just the bits not yet written. For "TQ", 19 then 16 make 1232 with 12 bits;
        // shifting by 4 yields 77 and leaves four zero bits.
        if (bits >= 8) {
            bits -= 8;
            data.push_back(static_cast<std::uint8_t>(group >> bits));
            group &= (1u << bits) - 1;
        }
    }
    // "TR" would also yield 77 but leaves a 1 behind, so it is refused.
    if (group != 0) return std::nullopt;  // unused bits set: not the canonical text
    return data;
}

// Removes up to two "=" from the end; nothing when the padding is malformed. When required, the
// padded length must be a multiple of four; otherwise the padding, if any, must complete one.
std::optional<std::string_view> StripPadding(std::string_view text, bool required) {
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return std::nullopt;
    // "TQ==" passes for both variants, "TQ=" for neither, and "TQ" only where padding is not
    // required.
    if ((required || padding > 0) && text.size() % 4 != 0) return std::nullopt;
    return text.substr(0, text.size() - padding);
}

}  // namespace

std::string Base64Encode(ByteView data) { return Encode(data, STANDARD, true); }

std::optional<Bytes> Base64Decode(std::string_view text) {
    const auto body = StripPadding(text, true);
    if (!body) return std::nullopt;
    return Decode(*body, STANDARD_REVERSE);
}

std::string Base64UrlEncode(ByteView data) { return Encode(data, URL, false); }

std::optional<Bytes> Base64UrlDecode(std::string_view text) {
    const auto body = StripPadding(text, false);
    if (!body) return std::nullopt;
    return Decode(*body, URL_REVERSE);
}

}  // namespace vxc::platform::crypto
