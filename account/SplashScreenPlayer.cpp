/*
 * Shows pictures one after another and calls back at the end. Init starts ShowImage for the first
 * picture; a run that is not cut short ends in NextImage, which starts the next run or finishes.
 * Update passes taps to ShowSkip, which either shows the hint or stops the current picture and
 * calls NextImage itself; the flags for a visible hint and a running fade decide which. SetWidgets
 * and SetContent must come before Init, which reads what they set.
 */
#include "account/SplashScreenPlayer.h"

#include "engine/GameObject.h"
#include "engine/ui/Input.h"

namespace vxc {

void SplashScreenPlayer::SetWidgets(engine::Image* image, engine::Image* blackBg, engine::Text* text,
                                    engine::Text* clickToSkip) {
    _image = image;
    _blackBg = blackBg;
    _text = text;
    _clickToSkip = clickToSkip;
}

void SplashScreenPlayer::SetContent(std::vector<std::string> splashScreens,
                                    std::vector<std::string> splashTexts) {
    _splashScreens = std::move(splashScreens);
    _splashTexts = std::move(splashTexts);
}

void SplashScreenPlayer::Init(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    _currentIndex = 0;
    _running = true;
    if (_splashScreens.empty() || !_image || !_blackBg || !_text) {
        // Nothing to show: done at once, so whoever waits goes on.
        _currentIndex = -1;
        NextImage();
        return;
    }
    _showImage = StartCoroutine(ShowImage());
}

void SplashScreenPlayer::Update() {
    if (!_running) return;
    if (engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0) ShowSkip();
}

engine::Routine SplashScreenPlayer::Fade(float captionAlpha, float backgroundAlpha, bool onlyWhereNeeded) {
    _isSwappingImages = true;
    engine::Tween caption;
    engine::Tween background;
    if (!onlyWhereNeeded || _text->alpha() != captionAlpha)
        caption = engine::Tween::Fade(*_text, captionAlpha, FADE_SECONDS);
    if (!onlyWhereNeeded || _blackBg->alpha() != backgroundAlpha)
        background = engine::Tween::Fade(*_blackBg, backgroundAlpha, FADE_SECONDS);
    // Both tweens are already running, so the two waits overlap and take about 0.5 s together, not
    // 1 s.
    co_await caption.WaitForCompletion();
    co_await background.WaitForCompletion();
    _isSwappingImages = false;
}

engine::Routine SplashScreenPlayer::ShowImage() {
    co_await Fade(0.0f, 1.0f, true);
    const auto index = static_cast<std::size_t>(_currentIndex);
    _image->SetSprite(_splashScreens[index]);
    _text->SetText(index < _splashTexts.size() ? _splashTexts[index] : "");
    co_await Fade(1.0f, 0.0f, false);
    co_await engine::WaitForSeconds(DISPLAY_SECONDS);
    co_await Fade(0.0f, 1.0f, false);
    NextImage();
}

void SplashScreenPlayer::NextImage() {
    if (_currentIndex + 1 < static_cast<int>(_splashScreens.size())) {
        ++_currentIndex;
        HideSkip();
        _showImage = StartCoroutine(ShowImage());
        return;
    }
    // Of three pictures the last has index 2, and 3 < 3 fails, so the show ends here; with the
    // flag cleared, Update ignores further taps.
    _running = false;
    StopAllCoroutines();
    if (_onComplete) {
        // The callback is moved to a local first, so a callee that replaces or clears _onComplete
        // cannot destroy the function while it runs.
        const std::function<void()> onComplete = std::move(_onComplete);
        _onComplete = nullptr;
        onComplete();
    }
    engine::Object::Destroy(gameObject());
}

void SplashScreenPlayer::ShowSkip() {
    if (!_isShowingSkipText || _isSwappingImages) {
        StopCoroutine(_showSkip);
        _showSkip = StartCoroutine(ShowSkipRoutine());
        return;
    }
    // A second tap while the hint shows: on to the next picture.
    StopAllCoroutines();
    if (engine::Text* text = _text.Get()) engine::Tween::Kill(*text);
    if (engine::Image* black = _blackBg.Get()) engine::Tween::Kill(*black);
    _isSwappingImages = false;
    NextImage();
}

engine::Routine SplashScreenPlayer::ShowSkipRoutine() {
    engine::Text* hint = _clickToSkip.Get();
    if (!hint) co_return;
    engine::Tween::Kill(*hint);
    engine::Tween::Fade(*hint, 1.0f, SKIP_SHOW_SECONDS);
    _isShowingSkipText = true;
    // The hold counts from the start of the 0.2 s fade-in, so the hint lasts about 3.5 s in all: 3
    // s here and 0.5 s of fading out.
    co_await engine::WaitForSeconds(SKIP_HOLD_SECONDS);
    engine::Tween hide = engine::Tween::Fade(*hint, 0.0f, SKIP_HIDE_SECONDS);
    hide.SetEase(engine::Ease::OutCubic);
    co_await hide.WaitForCompletion();
    _isShowingSkipText = false;
}

void SplashScreenPlayer::HideSkip() {
    // A routine left running would later fade the hint and clear its flag in the middle of a
    // following picture.
    StopCoroutine(_showSkip);
    _isShowingSkipText = false;
    if (engine::Text* hint = _clickToSkip.Get()) {
        engine::Tween::Kill(*hint);
        hint->SetAlpha(0.0f);
    }
}

}  // namespace vxc
