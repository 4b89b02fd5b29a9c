/*
 * Plays music and effects through SDL_mixer. music() and chunk() load a file on first use and keep
 * the result until the backend is destroyed. Callers know an effect by its id; _channelIds and
 * _channelGains, indexed by mixer channel, tie that id to a channel and remember the sound's own
 * gain. open() sizes both tables, and playEffect() fills them.
 */
#include "MixerAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "axle/platform/Log.h"

namespace vroomly::player {
namespace {

constexpr const char* kTag = "audio";
constexpr int kChannels = 32;

// The clamp matters because a gain times the effects volume may exceed 1. Half volume gives
// lround(0.5 * 128) = 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(Resolver resolve) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        axle::log::write(axle::LogPriority::Warn, kTag, std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        axle::log::write(axle::LogPriority::Warn, kTag, std::string("no audio device: ") + Mix_GetError());
        // No backend exists yet whose destructor could do this, so the steps above are undone here
        // in reverse.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(std::move(resolve)));
    int channels = Mix_AllocateChannels(kChannels);
    // The tables follow the number of channels the mixer really allocated, which may be lower than
    // kChannels.
    backend->_channelIds.assign(static_cast<std::size_t>(channels), 0);
    backend->_channelGains.assign(static_cast<std::size_t>(channels), 1.0f);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the sounds are freed, and the sounds are freed before the device
    // closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, m] : _music)
        if (m) Mix_FreeMusic(m);
    for (auto& [file, c] : _chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::reportUnplayable(const std::string& file, const std::string& path) {
    // insert() reports false for a name already in the set, so each file is logged once, even when
    // it is wanted both as music and as an effect.
    if (!_reported.insert(file).second) return;
    if (path.empty())
        axle::log::write(axle::LogPriority::Warn, kTag, "missing sound file, playing silence: " + file);
    else
        axle::log::write(axle::LogPriority::Warn, kTag,
                         "corrupt sound file, playing silence: " + file + " (" + Mix_GetError() + ")");
}

std::string MixerAudioBackend::locate(const std::string& file) { return _resolve ? _resolve(file) : file; }

Mix_Music* MixerAudioBackend::music(const std::string& file) {
    if (auto it = _music.find(file); it != _music.end()) return it->second;
    std::string path = locate(file);
    Mix_Music* m = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!m) reportUnplayable(file, path);
    // A null is kept too, so a missing or corrupt file is not looked up again.
    return _music[file] = m;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& file) {
    if (auto it = _chunks.find(file); it != _chunks.end()) return it->second;
    std::string path = locate(file);
    Mix_Chunk* c = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!c) reportUnplayable(file, path);
    return _chunks[file] = c;
}

void MixerAudioBackend::preloadMusic(const std::string& file) { music(file); }

void MixerAudioBackend::playMusic(const std::string& file, bool loop) {
    if (Mix_Music* m = music(file)) {
        // For music 1 means play once, whereas Mix_PlayChannel() below counts the repeats, so
        // there 0 means play once.
        Mix_PlayMusic(m, loop ? -1 : 1);
    } else {
        // Without this the previous track would go on under the new one's name.
        Mix_HaltMusic();
    }
}

void MixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }
// SDL_mixer counts paused music as playing, so the pause is asked for separately.
bool MixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void MixerAudioBackend::preloadEffect(const std::string& file) { chunk(file); }

unsigned MixerAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // -1 asks for a free channel; when all are busy the result is negative and the caller gets 0,
    // as for a sound that cannot be loaded.
    if (channel < 0 || static_cast<std::size_t>(channel) >= _channelIds.size()) return 0;
    unsigned id = _nextId++;
    _channelIds[static_cast<std::size_t>(channel)] = id;
    _channelGains[static_cast<std::size_t>(channel)] = gain;
    Mix_Volume(channel, mixerVolume(gain * _effectsVolume));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Pan -1 gives 254 left and 0 right, 0 gives 127 on both sides, 1 gives 0 and 254.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(127 * (1 - p))),
                   static_cast<Uint8>(std::lround(127 * (1 + p))));
    return id;
}

int MixerAudioBackend::channelOf(unsigned id) const {
    for (std::size_t i = 0; i < _channelIds.size(); ++i) {
        int channel = static_cast<int>(i);
        // An id stays in the table after its sound has ended, so the channel must still be
        // playing. Paused channels count as playing, which lets resumeEffect() find them.
        if (_channelIds[i] == id && Mix_Playing(channel)) return channel;
    }
    return -1;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudioBackend::pauseEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::resumeEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void MixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }
void MixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void MixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    // Volumes are worked out from each sound's own gain, not from the current volume, so changes
    // do not pile up: a gain of 0.5 gives 0.4 at volume 0.8 and 0.5 again at 1.
    for (std::size_t i = 0; i < _channelGains.size(); ++i)
        Mix_Volume(static_cast<int>(i), mixerVolume(_channelGains[i] * volume));
}

}  // namespace vroomly::player
