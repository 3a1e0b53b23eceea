/*
 * Plays captioned pictures from first to last and then loads the boot scene; the skip button goes
 * there at once. OnEnable goes back to the first picture, checks the data and starts PlaySequence,
 * which runs its caption and background fades through Fade. Widgets and content must be set before
 * the object is enabled, because that is when the data is checked. OnDisable stops the routine and
 * the tweens and drops the button listener.
 */
#include "account/SplashSequencePlayer.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Tween.h"

namespace vxc {

void SplashSequencePlayer::SetWidgets(engine::Image* splashImage, engine::Image* blackBackground,
                                      engine::Text* splashText, engine::Text* skipText,
                                      engine::Button* skipTextButton) {
    _splashImage = splashImage;
    _blackBackground = blackBackground;
    _splashText = splashText;
    _skipText = skipText;
    _skipTextButton = skipTextButton;
}

void SplashSequencePlayer::SetContent(std::vector<std::string> splashScreens,
                                      std::vector<std::string> splashTexts) {
    _splashScreens = std::move(splashScreens);
    _splashTexts = std::move(splashTexts);
}

void SplashSequencePlayer::LoadContent(std::string_view assetName) {
    try {
        // Load comes before the setters, so a failed read leaves the earlier content and durations
        // in place.
        SplashContent content = SplashContent::Load(assetName);
        SetContent(std::move(content.SplashScreens), std::move(content.SplashTexts));
        SetDisplayDuration(content.DisplayDuration);
        SetTextFadeDuration(content.TextFadeDuration);
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[SplashSequencePlayer] LoadContent: ") + error.what());
    }
}

void SplashSequencePlayer::SetDisplayDuration(float seconds) {
    // Values outside 1 to 10 s move to the nearer end: 15 becomes 10, and 0 becomes 1.
    _displayDuration = std::clamp(seconds, 1.0f, 10.0f);
}

void SplashSequencePlayer::SetTextFadeDuration(float seconds) {
    _splashTextFadeDuration = std::clamp(seconds, 0.1f, 1.0f);
}

void SplashSequencePlayer::OnEnable() {
    StopAllCoroutines();
    EnableSkip(true);
    _currentIndex = 0;
    if (!IsDataValid()) return;
    if (engine::Button* button = _skipTextButton.Get()) {
        // Removing the earlier subscription first keeps a repeated enabling from leaving two
        // listeners on the button.
        button->onClick.Unsubscribe(_skipListener);
        _skipListener = button->onClick.Subscribe([this] { OnSkipButtonClicked(); });
    }
    StartCoroutine(PlaySequence());
}

void SplashSequencePlayer::OnDisable() {
    KillTweens(false);
    StopAllCoroutines();
    if (engine::Button* button = _skipTextButton.Get()) button->onClick.Unsubscribe(_skipListener);
    _skipListener = 0;
}

bool SplashSequencePlayer::IsDataValid() const {
    // Fade and PlaySequence use their widgets without a test of their own and rely on this check.
    // The skip button is not part of it, since the code that uses the button tests for a missing
    // one.
    const bool valid = !_splashScreens.empty() && _splashScreens.size() == _splashTexts.size() &&
                       std::none_of(_splashTexts.begin(), _splashTexts.end(),
                                    [](const std::string& t) { return t.empty(); }) &&
                       std::none_of(_splashScreens.begin(), _splashScreens.end(),
                                    [](const std::string& s) { return s.empty(); }) &&
                       _splashImage && _splashText && _blackBackground && _skipText;
    if (!valid) engine::Debug::LogError(LOG_INVALID);
    return valid;
}

void SplashSequencePlayer::EnableSkip(bool enable) {
    if (engine::Button* button = _skipTextButton.Get()) button->SetInteractable(enable);
    engine::Text* skip = _skipText.Get();
    if (!skip) return;
    // A fade still running would overwrite the alpha set below.
    engine::Tween::Kill(*skip);
    if (enable) {
        _skipTween = engine::Tween::Fade(*skip, 1.0f, SKIP_TEXT_FADE_SECONDS);
    } else {
        skip->SetAlpha(0.0f);
    }
}

engine::Routine SplashSequencePlayer::Fade(float captionAlpha, float backgroundAlpha) {
    // The tweens are kept as members so that IsTweenBusy can ask them. Both start before the first
    // wait, so they run side by side.
    _captionTween = engine::Tween::Fade(*_splashText, captionAlpha, _splashTextFadeDuration);
    _backgroundTween = engine::Tween::Fade(*_blackBackground, backgroundAlpha, _splashTextFadeDuration);
    co_await _captionTween.WaitForCompletion();
    co_await _backgroundTween.WaitForCompletion();
}

engine::Routine SplashSequencePlayer::PlaySequence() {
    // Testing the index at the bottom is enough because IsDataValid refuses an empty list. With a
    // 5 s display and 0.5 s fades a picture takes about 0.5 + 0.5 + 5 + 0.5 = 6.5 s, so three take
    // 19.5 s.
    while (true) {
        co_await Fade(0.0f, 1.0f);
        const auto index = static_cast<std::size_t>(_currentIndex);
        _splashImage->SetSprite(_splashScreens[index]);
        _splashText->SetText(index < _splashTexts.size() ? _splashTexts[index] : "");
        co_await Fade(1.0f, 0.0f);
        co_await engine::WaitForSeconds(_displayDuration);
        co_await Fade(0.0f, 1.0f);
        ++_currentIndex;
        if (static_cast<std::size_t>(_currentIndex) >= _splashScreens.size()) break;
    }
    engine::SceneManager::LoadSceneAsync(BOOT_SCENE, engine::LoadSceneMode::Single);
}

bool SplashSequencePlayer::IsTweenBusy() const {
    return _captionTween.IsPlaying() || _skipTween.IsPlaying() || _backgroundTween.IsPlaying();
}

void SplashSequencePlayer::KillTweens(bool complete) {
    if (engine::Text* text = _splashText.Get()) engine::Tween::Kill(*text, complete);
    if (engine::Text* skip = _skipText.Get()) engine::Tween::Kill(*skip, complete);
    if (engine::Image* black = _blackBackground.Get()) engine::Tween::Kill(*black, complete);
}

void SplashSequencePlayer::OnSkipButtonClicked() {
    // The routine is stopped before its tweens are completed; otherwise it could wake from its
    // wait and go on to its next step.
    StopAllCoroutines();
    KillTweens(true);
    engine::SceneManager::LoadSceneAsync(BOOT_SCENE, engine::LoadSceneMode::Single);
}

}  // namespace vxc
