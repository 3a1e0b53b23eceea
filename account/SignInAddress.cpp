/*
 * Turns address text into scheme, host, port, path, query and fragment, and refuses the whole text
 * when one part breaks a rule. Parse cuts views from the input and copies the pieces into the
 * result, so an address does not depend on the caller's buffer. TrustedOrigin goes through Parse
 * as well, so IsSameOrigin compares values normalised in the same way. The static decoders work on
 * plain text and share no state with an address.
 */
#include "account/SignInAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"

namespace vxc {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for bytes from 0x80 up.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned int value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, before the loop below would read
        // past it.
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        static constexpr unsigned int SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        // The index is the sequence length. The bytes C0 80 decode to 0, below the two-byte
        // minimum 0x80, so this overlong form is refused; ED A0 80 decodes to 0xD800, a surrogate.
        if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

std::optional<SignInAddress> SignInAddress::Parse(std::string_view text) {
    for (const char c : text) {
        // Without the cast, a signed char would make bytes from 0x80 up negative and refuse them
        // as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    }
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())) ||
        !std::all_of(scheme.begin(), scheme.end(), IsSchemeCharacter))
        return std::nullopt;

    std::string_view rest = text.substr(colon + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // "good.host@evil.example" names evil.example: an address with userinfo is not ours to read.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    SignInAddress address;
    std::string_view host = authority;
    const std::size_t portColon = authority.rfind(':');
    // With a closing bracket present no port is split off; the colons of "[::1]" then stay in the
    // host, and the host check below refuses it.
    if (portColon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        host = authority.substr(0, portColon);
        const std::string_view port = authority.substr(portColon + 1);
        int value = 0;
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The number must use up the whole text: "80x" stops at the x and "good.host:" has no
        // digits, so both are refused, as is 70000.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value > 65535)
            return std::nullopt;
        address._port = value;
    }
    if (host.empty() || host.find(':') != std::string_view::npos) return std::nullopt;

    // The fragment is cut before the query is looked for, because a "?" after the "#" belongs to
    // the fragment: "/a#b?c" has the fragment "#b?c" and no query.
    const std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        address._fragment = std::string(rest.substr(hash));
        rest = rest.substr(0, hash);
    }
    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        address._query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    address._scheme = Lower(scheme);
    address._host = Lower(host);
    address._path = std::string(rest);
    return address;
}

std::optional<SignInAddress> SignInAddress::TrustedOrigin(std::string_view domain) {
    if (domain.empty()) return std::nullopt;
    if (domain.find("://") == std::string_view::npos) return Parse("https://" + std::string(domain));
    return Parse(domain);
}

// Other schemes without a port give -1, so two such addresses still match when scheme and host are
// equal.
int SignInAddress::EffectivePort() const {
    if (_port) return *_port;
    if (_scheme == "https") return 443;
    if (_scheme == "http") return 80;
    return -1;
}

bool SignInAddress::IsSameOrigin(const SignInAddress& other) const {
    return _scheme == other._scheme && _host == other._host && EffectivePort() == other.EffectivePort();
}

std::string SignInAddress::PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters, so a "%4" at the end is copied as written. Decoding
        // runs once: "%2541" gives "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

std::map<std::string, std::string> SignInAddress::ParseQueryString(std::string_view text) {
    std::map<std::string, std::string> pairs;
    const std::size_t question = text.find('?');
    if (text.empty() || question == std::string_view::npos) return pairs;
    std::string_view query = text.substr(question + 1);
    // Pieces are split before they are decoded, so an escaped "%26" or "%3D" stays inside its key
    // or value: "?a=1%262&b" gives a = "1&2" and b = "".
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            if (!piece.empty()) pairs[PercentDecode(piece)] = "";
        } else if (piece.find('=', equals + 1) == std::string_view::npos) {
            std::string key = PercentDecode(piece.substr(0, equals));
            if (!key.empty()) pairs[std::move(key)] = PercentDecode(piece.substr(equals + 1));
        }
        // npos + 1 wraps to 0, so without this exit the last piece would be read again without
        // end.
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return pairs;
}

std::optional<std::string> SignInAddress::DecodeBase64String(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // For example, "QUI" has length 3, gains one "=" and decodes to "AB".
    std::string padded(text);
    // A length of one past a multiple of four cannot be Base64 at all.
    if (padded.size() % 4 == 1) return std::nullopt;
    while (padded.size() % 4 != 0) padded += '=';
    const auto bytes = platform::crypto::Base64Decode(padded);
    if (!bytes) return std::nullopt;
    std::string decoded(bytes->begin(), bytes->end());
    if (!IsUtf8(decoded)) return std::nullopt;
    return decoded;
}

std::string SignInAddress::ConvertJsonToQueryString(std::string_view json) {
    const auto parsed = platform::json::Parse(json);
    if (parsed.Failed() || !parsed.HasValue() || !parsed.Value().is_object()) return "";
    std::string query;
    for (const auto& [name, value] : parsed.Value().items()) {
        // After one member the text holds at least its "=", so an empty text marks the first
        // member even when a name is empty.
        if (!query.empty()) query += '&';
        query += name;
        query += '=';
        if (value.is_string()) {
            query += value.get<std::string>();
        } else if (!value.is_null()) {
            query += platform::json::Dump(value);
        }
    }
    return query;
}

}  // namespace vxc
