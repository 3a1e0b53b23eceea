/*
 * Checks slash-separated paths by counting their segments: an odd count is a collection, an even
 * one a document, and 0 marks a malformed path that is neither.
 */
#include "platform/docdb/DocumentPath.h"

namespace vxc::platform::docdb {

std::size_t DocumentPath::CountSegments(std::string_view path) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        // Catches a leading, trailing or doubled slash and the empty path too: "matches/" yields
        // "matches", then an empty segment, so the result is 0, not 1.
        if (segment.empty() || segment == "." || segment == "..") return 0;
        ++count;
        if (end == std::string_view::npos) return count;
        start = end + 1;
    }
}

bool DocumentPath::IsCollection(std::string_view path) { return CountSegments(path) % 2 == 1; }

bool DocumentPath::IsDocument(std::string_view path) {
    std::size_t count = CountSegments(path);
    // 0 is even, so malformed paths need the extra test; IsCollection does not, as 0 % 2 is 0.
    return count > 0 && count % 2 == 0;
}

std::string DocumentPath::Parent(std::string_view documentPath) {
    std::size_t slash = documentPath.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(documentPath.substr(0, slash));
}

std::string DocumentPath::Id(std::string_view documentPath) {
    std::size_t slash = documentPath.rfind('/');
    return std::string(slash == std::string_view::npos ? documentPath : documentPath.substr(slash + 1));
}

}  // namespace vxc::platform::docdb
