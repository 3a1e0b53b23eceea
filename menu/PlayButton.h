#pragma once
// PlayButton: a play button of the mode choice that works only while the player owns an alien
// that can fight (healthy, not in a match): it shows its ready or not-ready text and enables the
// button exactly then. Checked at start, at every alien heal timer end and every change of the
// player's alien data (listened to while enabled). BattleArenaPlayButton asks instead whether any
// arena lists such an alien.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace vxc {

class PlayButton : public engine::Component {
public:
    void SetWidgets(engine::GameObject* aliensReadyText, engine::GameObject* aliensNotReadyText,
                    engine::Button* button);

    virtual bool AreAliensReady() const;
    void Check();

protected:
    void Start() override { Check(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> _aliensReadyText;
    engine::Ref<engine::GameObject> _aliensNotReadyText;
    engine::Ref<engine::Button> _button;
    engine::Subscription _healEnded;
    engine::Subscription _aliensChanged;
};

class BattleArenaPlayButton : public PlayButton {
public:
    bool AreAliensReady() const override;
};

}  // namespace vxc
