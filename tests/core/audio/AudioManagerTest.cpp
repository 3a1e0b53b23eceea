/*
 * Drives the audio manager through playing, muting, relaunching and changing scenes, and reads the
 * outcome from its channels, the listener's volume and a log of started clips. Each configured
 * sound owns one or more channels, so a sound can overlap itself until they are all in use. Muting
 * works on the one listener volume, not on single channels, and is stored in the user settings,
 * from which a new manager takes its state. Listener and log are shared by the whole process, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/SoundToggler.h"
#include "core/flow/LoadSceneManager.h"
#include "core/flow/SceneLoader.h"
#include "core/persistence/UserSettingsData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/AudioLog.h"
#include "engine/ui/Image.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::AudioListener;
using engine::AudioLog;

class AudioManagerTest : public testing::StateFixture {
protected:
    // Clears what an earlier test may have left: a muted listener or old log entries would falsify
    // the volume checks and the play counts.
    AudioManagerTest() {
        AudioListener::Reset();
        AudioLog::Clear();
    }
    void TearDown() override {
        // The base class tears down first, so whatever that does to the listener or the log is
        // wiped by the resets after it.
        StateFixture::TearDown();
        AudioListener::Reset();
        AudioLog::Clear();
    }

    // A manager with a two-channel click and a looping theme.
    static AudioManager& MakeManager() {
        // Volume, pitch and blend are all given distinct values, so a field that Init forgot or
        // mixed up shows in the channel.
        Sound click;
        click.name = SoundType::SFXButtonPress;
        click.clip = engine::AudioClip::Register("TestClick", 1.0f);
        click.volume = 0.5f;
        click.pitch = 1.5f;
        click.SpatialBlend = 0.25f;
        click.NumberOfSource = 2;
        // No source count is set for the theme, which leaves it with a single channel.
        Sound theme;
        theme.name = SoundType::MusicMenu;
        theme.clip = engine::AudioClip::Register("TestTheme", 10.0f);
        // Only the theme is in the list of looping sounds. The click has to play once and end.
        return engine::GameObject::Create("Audio").AddComponent<AudioManager>(
            std::vector<Sound>{click, theme}, "Effects", std::vector<SoundType>{SoundType::MusicMenu});
    }
    // Both at() calls throw on a wrong index, so a missing channel fails the test and is not read
    // out of bounds.
    static engine::AudioSource& Channel(const AudioManager& audio, int sound, int channel) {
        return *audio.Sounds().at(sound).source.at(channel).Get();
    }
    // A new launch: the managers go, the preference store is read from its file again.
    void Relaunch() {
        // Both managers go before the preferences are reloaded, so the next Instance() calls build
        // new ones from what was really saved. The listener is reset as well: a mute seen
        // afterwards then comes from the stored setting and not from a leftover volume.
        AudioManager::Instance()->DestroyInstance();
        LocalDataStorage::Instance()->DestroyInstance();
        engine::PlayerPrefs::Reload();
        AudioListener::Reset();
    }
};

TEST_F(AudioManagerTest, InitConfiguresTheChannelsOfEachSound) {
    AudioManager& audio = MakeManager();
    ASSERT_EQ(audio.Sounds().at(0).source.size(), 2u);
    ASSERT_EQ(audio.Sounds().at(1).source.size(), 1u);
    // Checks the second channel, to show that the settings reach every channel of the sound and
    // not just the first.
    const engine::AudioSource& click = Channel(audio, 0, 1);
    EXPECT_EQ(click.clip()->Name(), "TestClick");
    EXPECT_FLOAT_EQ(click.volume(), 0.5f);
    EXPECT_FLOAT_EQ(click.pitch(), 1.5f);
    EXPECT_FLOAT_EQ(click.spatialBlend(), 0.25f);
    EXPECT_EQ(click.outputGroup(), "Effects");
    EXPECT_FALSE(click.loop());
    EXPECT_FALSE(click.IsPlaying());
    EXPECT_TRUE(Channel(audio, 1, 0).loop()) << "only the listed sounds loop";
}

TEST_F(AudioManagerTest, PlayTakesAFreeChannelAndRestartsTheFirstWhenAllPlay) {
    AudioManager& audio = MakeManager();
    // The click lasts 1 s and the three plays start 0.1 s apart, so earlier ones are still
    // running: the first takes channel 0, the second channel 1, and the third finds both busy.
    audio.Play(SoundType::SFXButtonPress);
    engine().RunFrames(5);  // 0.1 s
    audio.Play(SoundType::SFXButtonPress);
    EXPECT_TRUE(Channel(audio, 0, 1).IsPlaying()) << "the second play overlaps on the second channel";
    engine().RunFrames(5);
    // Remembered so the check below can tell that the third play left this channel where it was.
    const float secondBefore = Channel(audio, 0, 1).time();
    audio.Play(SoundType::SFXButtonPress);
    EXPECT_FLOAT_EQ(Channel(audio, 0, 0).time(), 0.0f) << "the third restarts the first channel";
    EXPECT_FLOAT_EQ(Channel(audio, 0, 1).time(), secondBefore);
    // A restart counts as a start of its own, which makes three entries from two channels.
    EXPECT_EQ(AudioLog::Count("TestClick"), 3);

    // One Stop ends the sound on all its channels; both were playing.
    audio.Stop(SoundType::SFXButtonPress);
    EXPECT_FALSE(audio.IsPlaying(SoundType::SFXButtonPress));
    EXPECT_FALSE(Channel(audio, 0, 1).IsPlaying());
}

TEST_F(AudioManagerTest, NoneAndUnconfiguredSoundsDoNothing) {
    AudioManager& audio = MakeManager();
    audio.Play(SoundType::None);
    // SFXSlap is not among the two sounds of this manager, so play, stop and query all have to
    // cope with a sound they cannot find.
    audio.Play(SoundType::SFXSlap);
    audio.Stop(SoundType::SFXSlap);
    EXPECT_FALSE(audio.IsPlaying(SoundType::SFXSlap));
    EXPECT_TRUE(AudioLog::Entries().empty());
}

TEST_F(AudioManagerTest, MutingSilencesEverythingKeepsTheDiscountNoticeAndSurvivesARelaunch) {
    // Stored before the manager is created, because the manager takes its mute state from these
    // settings when it starts.
    UserSettingsData stored;
    stored.SetUserSettingsData(true, true);
    stored.SaveUserSettingsData();

    AudioManager* audio = AudioManager::Instance();  // from the shipped sound list
    engine().RunFrame();
    EXPECT_FALSE(audio->Muted());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    audio->Play(SoundType::MusicMenu);
    // The argument means "muted": true sets the listener to 0 and false brings it back to 1.
    audio->SetVolume(true);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    audio->Play(SoundType::SFXButtonPress);
    // A play while muted still starts and is logged. Each entry keeps whether it could be heard at
    // its start, so the first stays audible after the mute.
    ASSERT_EQ(AudioLog::Entries().size(), 2u);
    EXPECT_TRUE(AudioLog::Entries()[0].Audible());
    EXPECT_FALSE(AudioLog::Entries()[1].Audible()) << "effects are silenced too";

    // Loaded afresh from the store. The discount flag is still true, so saving the mute did not
    // overwrite the other settings with defaults.
    const UserSettingsData saved = UserSettingsData::LoadUserSettingsData();
    EXPECT_FALSE(saved.IsMusicOn);
    EXPECT_TRUE(saved.DiscountPopupNoticeTurnedOff);
    // The copy held in memory has to change along with the stored one, or a later save from it
    // would undo the mute.
    EXPECT_FALSE(LocalDataStorage::Instance()->UserSettingsData->IsMusicOn);

    Relaunch();
    audio = AudioManager::Instance();
    engine().RunFrame();
    EXPECT_TRUE(audio->Muted());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    // The way back is stored too: after a second relaunch the manager starts with sound on.
    audio->SetVolume(false);
    Relaunch();
    AudioManager::Instance();
    engine().RunFrame();
    EXPECT_FALSE(AudioManager::Instance()->Muted());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioManagerTest, TheMuteButtonShowsTheOffIconExactlyWhileMuted) {
    AudioManager::Instance();
    engine().RunFrame();
    auto& button = engine::GameObject::Create("SoundButton");
    auto& image = button.AddComponent<engine::Image>();
    auto& toggler = button.AddComponent<SoundToggler>();
    // The "on" sprite comes first. The image is right as soon as the sprites are set, before any
    // toggle.
    toggler.SetSprites({"sound_on"}, {"sound_off"});
    EXPECT_EQ(image.sprite(), "sound_on");
    toggler.ToggleSound();
    EXPECT_TRUE(AudioManager::Instance()->Muted());
    EXPECT_EQ(image.sprite(), "sound_off");
    // The button goes through the same stored setting, so its state outlives the session.
    EXPECT_FALSE(UserSettingsData::LoadUserSettingsData().IsMusicOn);
    toggler.ToggleSound();
    EXPECT_EQ(image.sprite(), "sound_on");
    EXPECT_TRUE(UserSettingsData::LoadUserSettingsData().IsMusicOn);
}

TEST_F(AudioManagerTest, TheSceneTransitionsSwitchTheShippedMusicTracks) {
    testing::RegisterClientScenes(
        {{testing::BOOT_SCENE,
          [] { engine::GameObject::Create("Managers").AddComponent<LoadSceneManager>(); }}});
    // Waits up to 200 frames for the scene change to finish, then gives the new scene two more. An
    // ASSERT inside a lambda leaves only the lambda, so after a timeout the test itself goes on.
    auto settle = [this] {
        ASSERT_TRUE(engine().RunUntil([] { return !SceneLoader::IsLoading(); }, 200));
        engine().RunFrames(2);
    };
    auto boot = engine::SceneManager::LoadSceneAsync(testing::BOOT_SCENE, engine::LoadSceneMode::Single);
    ASSERT_TRUE(engine().RunUntil([&] { return boot->isDone(); }, 10));
    settle();
    AudioManager& audio = *AudioManager::Instance();
    EXPECT_TRUE(audio.IsPlaying(SoundType::MusicMenu));
    ASSERT_FALSE(AudioLog::Entries().empty());
    EXPECT_EQ(AudioLog::Entries().back().clip, "MusicMenu");
    EXPECT_TRUE(AudioLog::Entries().back().loop) << "music loops";

    engine().RunFor(130.0);  // longer than the track
    // A track that did not loop would have ended by now, so this tests the looping itself and not
    // just the flag.
    EXPECT_TRUE(audio.IsPlaying(SoundType::MusicMenu));

    LoadSceneManager::Instance()->GoMenuToCombat();
    settle();
    EXPECT_TRUE(audio.IsPlaying(SoundType::MusicMatch));
    // Each transition has to stop the old track as well as start the new one, or the two would
    // play over each other.
    EXPECT_FALSE(audio.IsPlaying(SoundType::MusicMenu));
    LoadSceneManager::Instance()->GoCombatToMenu();
    settle();
    EXPECT_TRUE(audio.IsPlaying(SoundType::MusicMenu));
    EXPECT_FALSE(audio.IsPlaying(SoundType::MusicMatch));
    // The menu track starts twice, at boot and on the return from combat. Looping through 130 s
    // adds no entry, and no transition starts a track twice.
    EXPECT_EQ(AudioLog::Count("MusicMenu"), 2);
    EXPECT_EQ(AudioLog::Count("MusicMatch"), 1);
}

}  // namespace
}  // namespace vxc
