#pragma once
// EmailVerificationPrompt: what the menu canvas expects of the e-mail verification popup that it
// opens at the verification gate (the popup itself belongs to the account screens): Init with
// the action to run once the address is verified.

#include <functional>

#include "engine/Component.h"

namespace vxc {

class EmailVerificationPrompt : public engine::Component {
public:
    virtual void Init(std::function<void()> action) = 0;
};

}  // namespace vxc
