#pragma once
// SignInAddress: the addresses and texts that the web-view and deep-link sign-ins read, parsed
// once and strictly, since all of them come from outside the app.
//
// - Parse(text): an absolute address "scheme://authority[/path][?query][#fragment]": a scheme of
//   a letter then letters, digits, "+", "-", "."; a non-empty host; an optional port of digits.
//   Userinfo ("user@host") and any space or control character make it invalid. Scheme and host
//   are kept in lower case; the rest as written.
// - IsSameOrigin(other): equal scheme, host and port (an absent port counts as the scheme's
//   default: 443 for https, 80 for http); never a prefix or a containment.
// - TrustedOrigin(domain): the address a domain setting names: "https://host[:port]" for a bare
//   host; none for an empty or unreadable setting (which then admits nothing).
// - ParseQueryString(text): the text after its first "?", split at every "&"; a piece with one
//   "=" is key and value, a non-empty piece without "=" a key with the empty value, a piece with
//   two or more "=" is dropped, and so is an empty key; keys and values are percent-decoded (a
//   malformed escape stays as written, "+" stays "+"); a repeated key takes the last value.
//   Empty text or no "?" gives no pairs.
// - DecodeBase64String(text): standard Base64 with the "=" padding it lacks added (a length of 2
//   or 3 past a multiple of four); any other malformed text, or bytes that are not UTF-8, give
//   none. Empty text gives none.
// - ConvertJsonToQueryString(json): the members of a JSON object in document order as
//   "name=value" joined with "&": strings without quotes, numbers in their ordinary form, true and
//   false, null as the empty text, arrays and objects as their JSON text; names and values are not
//   escaped (the server reads them so). Anything but a JSON object gives the empty text.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vxc {

class SignInAddress {
public:
    static std::optional<SignInAddress> Parse(std::string_view text);
    static std::optional<SignInAddress> TrustedOrigin(std::string_view domain);

    bool IsSameOrigin(const SignInAddress& other) const;

    const std::string& Scheme() const { return _scheme; }
    const std::string& Host() const { return _host; }
    const std::optional<int>& Port() const { return _port; }
    const std::string& Path() const { return _path; }
    // Without the "?"; none when the address has no "?".
    const std::optional<std::string>& Query() const { return _query; }
    // With its leading "#"; empty when the address has none.
    const std::string& Fragment() const { return _fragment; }

    static std::map<std::string, std::string> ParseQueryString(std::string_view text);
    static std::string PercentDecode(std::string_view text);
    static std::optional<std::string> DecodeBase64String(std::string_view text);
    static std::string ConvertJsonToQueryString(std::string_view json);

private:
    int EffectivePort() const;

    std::string _scheme;
    std::string _host;
    std::optional<int> _port;
    std::string _path;
    std::optional<std::string> _query;
    std::string _fragment;
};

}  // namespace vxc
