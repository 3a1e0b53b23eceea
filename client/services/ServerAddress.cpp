/*
 * Judges an address by parsing it with libcurl and comparing its parts with those of the parsed
 * base URL, so the decision rests on the host a request would reach and not on how the text looks.
 * Join tests the plain concatenation and returns that text unchanged. Rebase edits the parsed base
 * URL in place and returns what libcurl writes from it.
 */
#include "client/services/ServerAddress.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>

namespace vxc {
namespace {

// Read as libcurl reads a request's address.
constexpr unsigned int PARSE_FLAGS = CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS | CURLU_ALLOW_SPACE;

struct Deleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, Deleter>;

// None when the text is no absolute address.
Url Parse(std::string_view text) {
    Url url(curl_url());
    if (!url) return nullptr;
    // libcurl wants a terminated string, which a string_view does not promise.
    const std::string copy(text);
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), PARSE_FLAGS) != CURLUE_OK) return nullptr;
    return url;
}

// The part, or none when the address has none.
std::optional<std::string> Part(const Url& url, CURLUPart part, unsigned int flags = 0) {
    char* value = nullptr;
    if (curl_url_get(url.get(), part, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
    // libcurl allocates the value, so it is copied first and then released with curl_free.
    std::string text(value);
    curl_free(value);
    return text;
}

// A part missing on either side counts as different, so two absent hosts never match.
bool SameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && ::strcasecmp(a->c_str(), b->c_str()) == 0;
}

bool HasCredentials(const Url& url) {
    return Part(url, CURLUPART_USER).has_value() || Part(url, CURLUPART_PASSWORD).has_value();
}

}  // namespace

std::optional<std::string> ServerAddress::Join(std::string_view baseUrl, std::string_view endpoint) {
    if (endpoint.empty() || endpoint.front() != '/') return std::nullopt;
    std::string address = std::string(baseUrl) + std::string(endpoint);
    const Url base = Parse(baseUrl);
    // A base URL that cannot be read fails at the transport, as any bad address does.
    if (!base) return address;
    const Url joined = Parse(address);
    if (!joined || HasCredentials(joined) != HasCredentials(base)) return std::nullopt;
    if (!SameText(Part(joined, CURLUPART_SCHEME), Part(base, CURLUPART_SCHEME)) ||
        !SameText(Part(joined, CURLUPART_HOST), Part(base, CURLUPART_HOST)) ||
        Part(joined, CURLUPART_PORT, CURLU_DEFAULT_PORT) != Part(base, CURLUPART_PORT, CURLU_DEFAULT_PORT))
        return std::nullopt;
    return address;
}

std::optional<std::string> ServerAddress::Rebase(std::string_view baseUrl, std::string_view link) {
    const Url source = Parse(link);
    const Url target = Parse(baseUrl);
    if (!source || !target || HasCredentials(source)) return std::nullopt;
    if (!SameText(Part(source, CURLUPART_HOST), Part(target, CURLUPART_HOST))) return std::nullopt;
    const std::optional<std::string> path = Part(source, CURLUPART_PATH);
    const std::optional<std::string> query = Part(source, CURLUPART_QUERY);
    if (!path || curl_url_set(target.get(), CURLUPART_PATH, path->c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // A null value clears the part, so no query or fragment of the base URL survives.
    if (curl_url_set(target.get(), CURLUPART_QUERY, query ? query->c_str() : nullptr, 0) != CURLUE_OK ||
        curl_url_set(target.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
        return std::nullopt;
    return Part(target, CURLUPART_URL);
}

}  // namespace vxc
