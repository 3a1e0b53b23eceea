#pragma once
// Reading a record from JSON text and writing it back, as one comparable text: the written JSON,
// "<none>" when the text held no record, or "<failed> " and the reader's message.

#include <string>
#include <string_view>

#include "platform/json/Mapper.h"

namespace vxc::testing {

template <class T>
std::string RoundTrip(std::string_view text) {
    auto read = platform::json::Read<T>(text);
    if (read.Failed()) return "<failed> " + read.Error();
    if (!read.HasValue()) return "<none>";
    return platform::json::WriteText(*read);
}

// What a freshly constructed record writes.
template <class T>
std::string Fresh() {
    return platform::json::WriteText(T{});
}

}  // namespace vxc::testing
