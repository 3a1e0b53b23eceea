#pragma once
// UserInfoDisplay: the "Logged in as" label: "Logged in as: <color=#RRGGBB>" + the account
// record's Name + "</color>".

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace vxc {

class UserInfoDisplay : public engine::Component {
public:
    static constexpr char LOGGED_IN_AS_TEXT[] = "Logged in as: ";

    void SetWidgets(engine::Text* username, engine::Color nameColor) {
        _username = username;
        _nameColor = nameColor;
    }
    void SetUserInfo();

private:
    engine::Ref<engine::Text> _username;
    engine::Color _nameColor = engine::Color::White();
};

}  // namespace vxc
