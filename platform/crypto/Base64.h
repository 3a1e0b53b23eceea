#pragma once
// Base64 (RFC 4648 section 4) and Base64url (section 5).
//
// Base64Encode writes the standard alphabet with "=" padding. Base64Decode takes exactly that
// form: only the alphabet, a length that is a multiple of four, at most two "=" and only at the
// end, and unused bits of the last character zero (so each byte string has one text); anything
// else, white space included, gives nothing.
//
// Base64UrlEncode writes the URL alphabet ("-" and "_") without padding. Base64UrlDecode takes the
// URL alphabet with or without the padding, by the same strict rules otherwise.

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace vxc::platform::crypto {

std::string Base64Encode(ByteView data);
std::optional<Bytes> Base64Decode(std::string_view text);

std::string Base64UrlEncode(ByteView data);
inline std::string Base64UrlEncode(std::string_view text) { return Base64UrlEncode(AsBytes(text)); }
std::optional<Bytes> Base64UrlDecode(std::string_view text);

}  // namespace vxc::platform::crypto
