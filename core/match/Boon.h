#pragma once
// A boon offered in a boon round (an element of the match document's boon arrays).
//
// "type" is read by member name without regard to letter case, or as the member's number. A
// name or number this client does not know reads as an unknown boon (IsKnownType false, Type
// left at its default) instead of failing the document, so a boon kind added on the server
// cannot stall a running match; a "type" that is neither text nor number still fails it.

#include <string>
#include <tuple>

#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"
#include "platform/json/Json.h"

namespace vxc {

class Boon {
public:
    GlobalConstants::BoonType Type = GlobalConstants::BoonType::DAMAGE;
    std::string Uid;
    std::string Title;

    // False when the document named a type this client does not know; Type means nothing then.
    bool IsKnownType() const { return _unknownType.is_null(); }
    // Sets a known type.
    void SetType(GlobalConstants::BoonType type);

    // The JSON form of "type": the member name in camel case ("double_ATTACK"), or the value
    // the document gave for an unknown type.
    platform::json::Json GetTypeJson() const;
    // Null keeps the type. Throws platform::json::ReadError for a value that is neither text
    // nor number.
    void SetTypeJson(platform::json::Json value);

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Property("type", &Boon::GetTypeJson, &Boon::SetTypeJson), Field("uid", &Boon::Uid),
                          Field("title", &Boon::Title)};
    }

private:
    platform::json::Json _unknownType;
};

}  // namespace vxc
