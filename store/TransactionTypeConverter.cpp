/*
 * Translates transaction types to and from their wire texts by way of the shared enum table. Write
 * and Read serve JSON values, while the WireText overloads give the bare text for requests, taken
 * from the dumped JSON so that both routes escape alike.
 */
#include "store/TransactionTypeConverter.h"

#include <stdexcept>

#include "platform/json/EnumTable.h"

namespace vxc {

namespace {
// The length test keeps a text of one lone quote from counting as both its opening and closing
// quote.
std::string StripQuotes(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}
}  // namespace

platform::json::Json TransactionTypeConverter::Write(GlobalConstants::TransactionType value) {
    if (auto text = platform::json::WireText(value)) return std::string(*text);
    return std::to_string(static_cast<std::int32_t>(value));
}

GlobalConstants::TransactionType TransactionTypeConverter::Read(const platform::json::Json& token) {
    // A token that is not a string is compared by its JSON text, so null becomes "null" and ends
    // in the exception below, which names it.
    const std::string text = token.is_string() ? token.get<std::string>() : token.dump();
    if (auto value = platform::json::FindWireText<GlobalConstants::TransactionType>(text)) return *value;
    throw std::invalid_argument(ERROR_UNKNOWN_TYPE + text);
}

std::string TransactionTypeConverter::WireText(GlobalConstants::TransactionType value) {
    return StripQuotes(Write(value).dump());
}

// A plain text such as lucky_wheel_spin comes back unchanged, while a line break inside a text
// comes back as its two-character escape.
std::string TransactionTypeConverter::WireText(const std::string& text) {
    return StripQuotes(platform::json::Json(text).dump());
}

}  // namespace vxc
