#pragma once
// Paths of the document database: segments joined by '/', collections and documents
// alternating. "matches" and "reactions/m1/items" name collections; "matches/m1" and
// "reactions/m1/items/r7" name documents. A segment is never empty, "." or "..", so a
// path built from an empty id ("reactions//items") is refused rather than read as another.

#include <string>
#include <string_view>

namespace vxc::platform::docdb {

class DocumentPath {
public:
    static bool IsCollection(std::string_view path);
    static bool IsDocument(std::string_view path);
    // Of a valid document path: the collection holding it ("matches" for "matches/m1").
    static std::string Parent(std::string_view documentPath);
    // Of a valid document path: its last segment ("m1" for "matches/m1").
    static std::string Id(std::string_view documentPath);

private:
    // Number of segments, or 0 when a segment is malformed.
    static std::size_t CountSegments(std::string_view path);
};

}  // namespace vxc::platform::docdb
