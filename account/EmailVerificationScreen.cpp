/*
 * Keeps a page's sub-pages as an ordered list where the position is the index, and switches them
 * so that one is active at a time.
 */
#include "account/EmailVerificationScreen.h"

namespace vxc {

void EmailVerificationScreen::SetSubPages(std::vector<engine::GameObject*> screens) {
    _screens.clear();
    for (engine::GameObject* screen : screens) _screens.emplace_back(screen);
}

// An index outside the list, such as -1, leaves every sub-page hidden.
void EmailVerificationScreen::ShowSubPage(int index) {
    for (std::size_t i = 0; i < _screens.size(); ++i)
        if (engine::GameObject* screen = _screens[i].Get()) screen->SetActive(static_cast<int>(i) == index);
}

int EmailVerificationScreen::ShownSubPage() const {
    for (std::size_t i = 0; i < _screens.size(); ++i)
        if (engine::GameObject* screen = _screens[i].Get(); screen && screen->activeSelf())
            return static_cast<int>(i);
    return -1;
}

}  // namespace vxc
