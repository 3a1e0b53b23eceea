/*
 * Checks when audio sources play, pause and end in game time, and what the audio log keeps about
 * each start. The fixture loads two clips into the static library and gives one source the shorter
 * of them. Tests start the source, run frames of 0.02 s and read its state, or compare the log
 * entries afterwards. The library's refusal of faulty data is tested without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/AudioLog.h"
#include "engine/ui/AudioSource.h"
#include "tests/engine/ui/UiFixture.h"

namespace vxc::engine {
namespace {

class AudioTest : public UiFixture {
protected:
    AudioTest() {
        // The library has to be loaded before Find, which returns null for a name it does not
        // hold.
        AudioClip::LoadLibrary(R"([{"name": "Click", "length": 0.5}, {"name": "Music", "length": 2}])");
        GameObject& manager = Make("AudioManager");
        source = &manager.AddComponent<AudioSource>();
        source->SetClip(AudioClip::Find("Click"));
    }
    AudioSource* source;
};

TEST_F(AudioTest, AClipStopsAfterItsLengthInGameTime) {
    struct Case {
        float timeScale;
        float pitch;
        int framesToEnd;  // 0.02 s frames
    };
    // A frame advances the clip by 0.02 s * time scale * pitch. The 0.5 s clip thus needs 25
    // frames, 50 at half speed, and 13 at pitch 2, where 12.5 is rounded up to a whole frame.
    for (const Case& c : {Case{1.0f, 1.0f, 25}, Case{0.5f, 1.0f, 50}, Case{1.0f, 2.0f, 13}}) {
        SCOPED_TRACE(c.framesToEnd);
        Time::SetTimeScale(c.timeScale);
        source->SetPitch(c.pitch);
        source->Play();
        engine().RunFrames(c.framesToEnd - 1);
        EXPECT_TRUE(source->IsPlaying());
        engine().RunFrames(1);
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioTest, ALoopingClipWrapsAndKeepsPlaying) {
    source->SetClip(AudioClip::Find("Music"));
    source->SetLoop(true);
    source->Play();
    engine().RunFrames(125);  // 2.5 s
    EXPECT_TRUE(source->IsPlaying());
    // 2.5 s into a 2 s clip is 0.5 s into its second round.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PauseHoldsAndDisablingStops) {
    source->Play();
    engine().RunFrames(5);
    source->Pause();
    engine().RunFrames(50);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FLOAT_EQ(source->time(), 0.1f);
    source->UnPause();
    // The 5 frames before the pause count: 5 + 19 make 0.48 s, and one more reaches the clip's 0.5
    // s.
    engine().RunFrames(19);
    EXPECT_TRUE(source->IsPlaying());
    engine().RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, TheLogRecordsEveryStartWithWhatWasAudible) {
    source->SetVolume(0.8f);
    source->Play();
    AudioListener::SetVolume(0.0f);
    source->Play();
    source->SetMute(true);
    AudioListener::SetVolume(2.0f);  // clamped
    source->Play();
    source->SetClip(nullptr);
    source->Play();  // nothing to play

    const auto& entries = AudioLog::Entries();
    // Four calls to Play leave three entries, since the one without a clip is not logged. A silent
    // start is logged all the same, with the volumes of that moment.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].clip, "Click");
    EXPECT_EQ(entries[0].source, "AudioManager");
    EXPECT_FLOAT_EQ(entries[0].volume, 0.8f);
    EXPECT_TRUE(entries[0].Audible());
    EXPECT_EQ(entries[1].listenerVolume, 0.0f);
    EXPECT_FALSE(entries[1].Audible());
    EXPECT_TRUE(entries[2].mute);
    EXPECT_EQ(entries[2].listenerVolume, 1.0f);
    // Here the mute alone makes the start inaudible, as the listener volume was clamped from 2 to
    // 1.
    EXPECT_FALSE(entries[2].Audible());
    EXPECT_EQ(AudioLog::Count("Click"), 3);
    EXPECT_EQ(AudioLog::Count("Music"), 0);
}

TEST_F(AudioTest, AListenerPauseHoldsEverySource) {
    source->Play();
    AudioListener::SetPause(true);
    // 100 frames are 2 s, four times the clip's length, yet the source still counts as playing and
    // stays at 0.
    engine().RunFrames(100);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST(AudioClipTest, TheLibraryRefusesFaultyDataWhole) {
    AudioClip::ClearLibrary();
    for (const char* json :
         {"{}", "[{\"length\": 1}]", "[{\"name\": \"A\"}]", "[{\"name\": \"A\", \"length\": -1}]",
          "[{\"name\": \"Ok\", \"length\": 1}, 5]"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(AudioClip::LoadLibrary(json), std::invalid_argument);
    }
    // The last faulty list began with a valid "Ok" clip; it must not stay behind when a later
    // element is refused.
    EXPECT_EQ(AudioClip::Find("Ok"), nullptr);
    AudioClip::LoadLibrary(R"([{"name": "Ok", "length": 1.25}])");
    ASSERT_NE(AudioClip::Find("Ok"), nullptr);
    EXPECT_FLOAT_EQ(AudioClip::Find("Ok")->Length(), 1.25f);
    AudioClip::ClearLibrary();
}

}  // namespace
}  // namespace vxc::engine
