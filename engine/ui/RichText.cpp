/*
 * Strips known markup in a single left-to-right pass. ToPlain cuts out the text between '<' and
 * the next '>', Classify decides its fate, and anything not recognised is copied through. Tags are
 * judged one by one without pairing, so a lone "</b>" is removed too. For example,
 * "<b>Hi</b><br>you" becomes "Hi", a line break, then "you".
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace vxc::engine {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which plain char
               // can hold for non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

enum class TagKind { Other, Strip, LineBreak };

// `body` is what stands between '<' and '>'.
TagKind Classify(std::string_view body) {
    if (EqualsIgnoreCase(body, "br") || EqualsIgnoreCase(body, "br/") || EqualsIgnoreCase(body, "br /")) {
        return TagKind::LineBreak;
    }
    // Closing tags must match exactly: "/color" is stripped, but "/br" and "/color " are kept.
    if (!body.empty() && body.front() == '/') {
        std::string_view name = body.substr(1);
        for (std::string_view tag : {"color", "b", "i", "size"}) {
            if (EqualsIgnoreCase(name, tag)) return TagKind::Strip;
        }
        return TagKind::Other;
    }
    for (std::string_view tag : {"b", "i"}) {
        if (EqualsIgnoreCase(body, tag)) return TagKind::Strip;
    }
    for (std::string_view tag : {"color=", "size="}) {
        // The value must be non-empty but is not checked, so "size=abc" is stripped while "size="
        // stays visible.
        if (body.size() > tag.size() && EqualsIgnoreCase(body.substr(0, tag.size()), tag))
            return TagKind::Strip;
    }
    return TagKind::Other;
}

}  // namespace

std::string RichText::ToPlain(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                // A tag never spans a '<': "a < b <b>c" keeps the first '<'.
                if (body.find('<') == std::string_view::npos) {
                    TagKind kind = Classify(body);
                    if (kind != TagKind::Other) {
                        if (kind == TagKind::LineBreak) plain += '\n';
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Advances by one character only, so a real tag after a rejected '<' is still found.
        plain += text[i++];
    }
    return plain;
}

}  // namespace vxc::engine
