/*
 * Checks that a path is classed by its number of segments: odd names a collection, even a
 * document. An empty, "." or ".." segment makes it neither.
 */
#include <gtest/gtest.h>

#include "platform/docdb/DocumentPath.h"

namespace vxc::platform::docdb {
namespace {

TEST(DocumentPathTest, TellsCollectionsFromDocumentsAndRefusesMalformedPaths) {
    struct Case {
        const char* path;
        bool collection;
        bool document;
    };
    // "matches/." has two segments and would count as a document if dots were allowed as whole
    // segments.
    const Case cases[] = {
        {"matches", true, false},
        {"matches/m1", false, true},
        {"reactions/m1/items", true, false},
        {"reactions/m1/items/r7", false, true},
        {"", false, false},
        {"/", false, false},
        {"matches/", false, false},
        {"/matches", false, false},
        {"reactions//items", false, false},
        {"matches/.", false, false},
        {"matches/../x", false, false},
        {"matches/m1.x", false, true},  // a dot inside an id is fine
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocumentPath::IsCollection(c.path), c.collection) << c.path;
        EXPECT_EQ(DocumentPath::IsDocument(c.path), c.document) << c.path;
    }
    // Both split at the last slash.
    EXPECT_EQ(DocumentPath::Parent("reactions/m1/items/r7"), "reactions/m1/items");
    EXPECT_EQ(DocumentPath::Id("reactions/m1/items/r7"), "r7");
}

}  // namespace
}  // namespace vxc::platform::docdb
