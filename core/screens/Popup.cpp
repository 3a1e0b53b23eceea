/*
 * Ties closing to a named invocation: the constructor registers the name, Awake may schedule it,
 * and CancelAutoHide withdraws it by the same name.
 */
#include "core/screens/Popup.h"

#include "engine/GameObject.h"

namespace vxc {

Popup::Popup() {
    RegisterInvocable(CLOSE_INVOCATION, [this] { Close(); });
}

void Popup::Awake() {
    if (_setAutoHide) Invoke(CLOSE_INVOCATION, _autoHideTime);
}

void Popup::Close() {
    if (_destroyOnClose) {
        engine::Object::Destroy(&gameObject());
    } else {
        gameObject().SetActive(false);
    }
}

void Popup::CancelAutoHide() { CancelInvoke(CLOSE_INVOCATION); }

}  // namespace vxc
