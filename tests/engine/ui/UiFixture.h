#pragma once
// Engine on a manual clock with every device, audio and UI stand-in reset, plus helpers
// to build widget trees.

#include <string>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/AudioLog.h"
#include "engine/ui/Input.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {

class UiFixture : public testing::EngineFixture {
protected:
    UiFixture() { ResetStandIns(); }
    ~UiFixture() override { ResetStandIns(); }

    static void ResetStandIns() {
        Device::Reset();
        AudioListener::Reset();
        AudioLog::Clear();
        AudioClip::ClearLibrary();
        Input::Reset();
    }

    // A UI object (with a RectTransform) under `parent`, or a root of the active scene.
    static GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent, true);
    }
};

}  // namespace vxc::engine
