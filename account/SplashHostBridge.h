#pragma once
// SplashHostBridge: the splash scene's receiver of the hosting page's refresh-token hand-over.
// When created it waits 2 s of real time, then activates the sequence player's object (which
// starts the pictures). SetRefreshToken (called by the hosting page by object and method name)
// stops that wait, stores the token under "RefreshTokenData" (also an empty one; the token itself
// goes to the protected store) and loads "BootScene" in single mode; the menu's automatic
// sign-in takes it from there. The token never reaches the log.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace vxc {

class SplashSequencePlayer;

class SplashHostBridge : public engine::Component {
public:
    static constexpr char BOOT_SCENE[] = "BootScene";
    static constexpr double START_DELAY_SECONDS = 2.0;

    // Designer set-up: the sequence player, whose object starts inactive.
    void SetSplashSequencePlayer(SplashSequencePlayer* player) { _splashSequencePlayer = player; }

    void SetRefreshToken(const std::string& refreshToken) { OnReceivedRefreshToken(refreshToken); }
    const std::string& RefreshToken() const { return _refreshToken; }

protected:
    void Awake() override;

private:
    engine::Routine StartWithDelay();
    void OnReceivedRefreshToken(const std::string& refreshToken);

    std::string _refreshToken;
    engine::Ref<SplashSequencePlayer> _splashSequencePlayer;
    engine::RoutineHandle _startWithDelay;
};

}  // namespace vxc
