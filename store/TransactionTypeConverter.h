#pragma once
// TransactionTypeConverter: the wire texts of TransactionType ("alien_revive" to "coins_pack") for
// the JSON reader and writer. No state.
//
// - Write: the JSON string of the value's wire text; a value outside the enumeration is written as
//   the text of its decimal number ("12").
// - Read: the token's text compared exactly, letter case included, with the twelve wire texts; any
//   other text (a null or non-text token as its JSON text) throws std::invalid_argument naming it.
// - WireText: the written JSON string without its enclosing quotes (shop_item); what the
//   transaction requests send as "tx_type".

#include <string>
#include <type_traits>

#include "core/common/GlobalConstants.h"
#include "platform/json/Json.h"

namespace vxc {

class TransactionTypeConverter final {
public:
    TransactionTypeConverter() = delete;

    static constexpr char ERROR_UNKNOWN_TYPE[] = "Unknown transaction type: ";

    template <class T>
    static constexpr bool CanConvert() {
        return std::is_same_v<T, GlobalConstants::TransactionType>;
    }

    static platform::json::Json Write(GlobalConstants::TransactionType value);
    static GlobalConstants::TransactionType Read(const platform::json::Json& token);
    static std::string WireText(GlobalConstants::TransactionType value);
    // The JSON string route for a text of its own (the lucky-wheel spin's): unchanged unless it
    // holds characters that JSON escapes.
    static std::string WireText(const std::string& text);
};

}  // namespace vxc
