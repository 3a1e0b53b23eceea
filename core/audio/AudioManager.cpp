/*
 * Builds playback channels from a list of configured sounds, then starts, stops and queries them
 * by type. Init has to run before the first Play, because it creates the channels and stores a
 * reference to each in its sound's source list; until then Play finds no channel and does nothing.
 * Start then applies the stored music setting through SetVolume, which sets the listener volume
 * and writes the setting back. Play, Stop and IsPlaying share one lookup, Find, so they act on the
 * same entry for a given type.
 */
#include "core/audio/AudioManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <sstream>
#include <tuple>

#include "core/assets/Assets.h"
#include "core/persistence/UserSettingsData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/AudioListener.h"
#include "platform/json/Field.h"

namespace vxc {
namespace {

// The asset's form of a sound: the type by number and the clip by name.
struct SoundEntry {
    std::int32_t name = 0;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float SpatialBlend = 0.0f;
    int NumberOfSource = 1;

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("name", &SoundEntry::name),
                          Field("clip", &SoundEntry::clip),
                          Field("volume", &SoundEntry::volume),
                          Field("pitch", &SoundEntry::pitch),
                          Field("SpatialBlend", &SoundEntry::SpatialBlend),
                          Field("NumberOfSource", &SoundEntry::NumberOfSource)};
    }
};

// The strings passed to Field are the keys looked up in the asset, so they must keep matching it
// even if a member is renamed.
struct SoundList {
    std::string mixer;
    std::vector<std::int32_t> _loopingSounds;
    std::vector<SoundEntry> sounds;

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("mixer", &SoundList::mixer),
                          Field("_loopingSounds", &SoundList::_loopingSounds),
                          Field("sounds", &SoundList::sounds)};
    }
};

// Binary mode keeps the bytes as stored. An empty file gives an empty string: inserting an empty
// buffer sets the text stream's fail bit, but str() still works.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw AssetError("cannot open " + path.filename().string());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

AudioManager::AudioManager(bool keepAcrossScenes) : SceneSingleton(keepAcrossScenes), _fromAssets(true) {}

AudioManager::AudioManager(std::vector<Sound> sounds, std::string mixer, std::vector<SoundType> loopingSounds,
                           bool keepAcrossScenes)
    : SceneSingleton(keepAcrossScenes),
      _sounds(std::move(sounds)),
      _mixer(std::move(mixer)),
      _loopingSounds(std::move(loopingSounds)),
      _fromAssets(false) {}

void AudioManager::LoadFromAssets() {
    try {
        // The clip library must be loaded before the loop below, which resolves each entry's clip
        // by name.
        engine::AudioClip::LoadLibrary(ReadText(Assets::PathOf(CLIPS_ASSET_NAME)));
        const SoundList list = Assets::Load<SoundList>(ASSET_NAME);
        _mixer = list.mixer;
        for (std::int32_t looping : list._loopingSounds)
            _loopingSounds.push_back(static_cast<SoundType>(looping));
        for (const SoundEntry& entry : list.sounds) {
            Sound sound;
            sound.name = static_cast<SoundType>(entry.name);
            sound.clip = engine::AudioClip::Find(entry.clip);
            // A missing clip is not fatal: the sound stays in the list with a null clip and still
            // gets its channels in Init.
            if (!sound.clip) engine::Debug::LogWarning("[AudioManager] Init: no clip named " + entry.clip);
            sound.volume = entry.volume;
            sound.pitch = entry.pitch;
            sound.SpatialBlend = entry.SpatialBlend;
            sound.NumberOfSource = entry.NumberOfSource;
            _sounds.push_back(std::move(sound));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string(LOG_ASSET_FAILED) + error.what());
        // A failure can come after some entries were appended, so both lists are emptied rather
        // than left half filled. The mixer name may remain, but with no sounds no channel uses it.
        _sounds.clear();
        _loopingSounds.clear();
    }
}

void AudioManager::Init() {
    if (_fromAssets) LoadFromAssets();
    for (Sound& sound : _sounds) {
        // Looping is decided by type, so two entries of the same type get the same answer.
        const bool looping =
            std::find(_loopingSounds.begin(), _loopingSounds.end(), sound.name) != _loopingSounds.end();
        // A count of zero or less creates no channel, and Play then ignores the sound without
        // counting it.
        for (int i = 0; i < sound.NumberOfSource; ++i) {
            auto& channel = gameObject().AddComponent<engine::AudioSource>();
            channel.SetPlayOnAwake(false);
            channel.SetLoop(looping);
            channel.SetClip(sound.clip);
            channel.SetVolume(sound.volume);
            // Pitch is the one value limited here: 5.0 becomes 3.0 and 0 becomes 0.1. Volume and
            // spatial blend go through as configured.
            channel.SetPitch(std::clamp(sound.pitch, 0.1f, 3.0f));
            channel.SetSpatialBlend(sound.SpatialBlend);
            channel.SetOutputGroup(_mixer);
            // The list holds references to components added to the game object, which is why the
            // methods below test Get() for null before using a channel.
            sound.source.emplace_back(channel);
        }
    }
}

void AudioManager::Start() {
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    // The settings record already in memory is preferred; the saved one is loaded when there is no
    // storage or it holds no record yet.
    const bool musicOn = storage && storage->UserSettingsData
                             ? storage->UserSettingsData->IsMusicOn
                             : UserSettingsData::LoadUserSettingsData().IsMusicOn;
    // The flag is inverted: music on gives SetVolume(false), which sets the listener to 1 and
    // saves the music flag as on again.
    SetVolume(!musicOn);
}

// Scans in list order, so the earliest entry wins when a type is listed twice. The pointer refers
// into _sounds and must not be kept across a change to that vector.
const Sound* AudioManager::Find(SoundType name) const {
    for (const Sound& sound : _sounds) {
        if (sound.name == name) return &sound;
    }
    return nullptr;
}

void AudioManager::Play(SoundType name) {
    if (name == SoundType::None) return;
    const Sound* sound = Find(name);
    if (sound == nullptr) return;
    // With two channels, the first call starts channel 0, a second call during playback starts
    // channel 1, and a third while both play falls back to channel 0.
    engine::AudioSource* chosen = nullptr;
    for (const auto& channel : sound->source) {
        engine::AudioSource* source = channel.Get();
        if (source != nullptr && !source->IsPlaying()) {
            chosen = source;
            break;
        }
    }
    if (chosen == nullptr && !sound->source.empty()) chosen = sound->source.front().Get();
    // Still null when the sound has no channels, or when no idle one was found and the first
    // reference is empty.
    if (chosen == nullptr) return;
    chosen->Play();
    // Counted after the channel is started, so the early returns above leave the count unchanged.
    ++_plays[name];
}

void AudioManager::Stop(SoundType name) {
    const Sound* sound = Find(name);
    if (sound == nullptr) return;
    for (const auto& channel : sound->source) {
        if (engine::AudioSource* source = channel.Get()) source->Stop();
    }
}

bool AudioManager::IsPlaying(SoundType name) const {
    const Sound* sound = Find(name);
    if (sound == nullptr) return false;
    // An empty channel list gives false.
    return std::any_of(sound->source.begin(), sound->source.end(), [](const auto& channel) {
        const engine::AudioSource* source = channel.Get();
        return source != nullptr && source->IsPlaying();
    });
}

void AudioManager::SetVolume(bool mute) {
    _muted = mute;
    engine::AudioListener::SetVolume(mute ? 0.0f : 1.0f);
    // Read before anything is written, because SetUserSettingsData takes both values and the
    // discount notice flag has to be carried over unchanged.
    const UserSettingsData stored = UserSettingsData::LoadUserSettingsData();
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage != nullptr && storage->UserSettingsData) {
        // The live record is changed and saved itself, so memory and the saved setting agree.
        storage->UserSettingsData->SetUserSettingsData(!mute, stored.DiscountPopupNoticeTurnedOff);
        storage->UserSettingsData->SaveUserSettingsData();
    } else {
        UserSettingsData settings = stored;
        settings.SetUserSettingsData(!mute, stored.DiscountPopupNoticeTurnedOff);
        settings.SaveUserSettingsData();
    }
}

int AudioManager::PlayCount(SoundType name) const {
    // Uses find instead of the index operator, which would insert a zero entry and is not allowed
    // in a const method.
    auto it = _plays.find(name);
    return it == _plays.end() ? 0 : it->second;
}

}  // namespace vxc
