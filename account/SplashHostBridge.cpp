/*
 * Sets a real-time wait that starts the pictures against a refresh token from outside: a token
 * that arrives in time stops the wait, is saved, and the boot scene loads.
 */
#include "account/SplashHostBridge.h"

#include "account/SplashSequencePlayer.h"
#include "core/persistence/RefreshTokenData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace vxc {

void SplashHostBridge::Awake() { _startWithDelay = StartCoroutine(StartWithDelay()); }

engine::Routine SplashHostBridge::StartWithDelay() {
    co_await engine::WaitForSecondsRealtime(START_DELAY_SECONDS);
    if (SplashSequencePlayer* player = _splashSequencePlayer.Get()) player->gameObject().SetActive(true);
}

void SplashHostBridge::OnReceivedRefreshToken(const std::string& refreshToken) {
    // Stopped first, so that the pictures cannot start while the boot scene is loading.
    StopCoroutine(_startWithDelay);
    _refreshToken = refreshToken;
    RefreshTokenData::SaveRefreshTokenData(RefreshTokenData{refreshToken});
    engine::SceneManager::LoadSceneAsync(BOOT_SCENE, engine::LoadSceneMode::Single);
}

}  // namespace vxc
