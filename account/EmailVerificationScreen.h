#pragma once
// EmailVerificationScreen: one page of the e-mail verification popup, with its sub-pages; showing
// the page hides every sub-page and shows the first, ShowSubPage(i) shows only the i-th.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class EmailVerificationScreen : public engine::Component {
public:
    void SetSubPages(std::vector<engine::GameObject*> screens);
    void ShowSubPage(int index);
    // The sub-page shown, or -1.
    int ShownSubPage() const;
    virtual void InitScreen() { ShowSubPage(0); }

private:
    std::vector<engine::Ref<engine::GameObject>> _screens;
};

}  // namespace vxc
