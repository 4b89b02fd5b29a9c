#include "MixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "axle/audio/PeakLimiter.h"
#include "axle/platform/Log.h"

namespace vroomly::player {
namespace {

constexpr const char* kTag = "audio";
constexpr int kChannels = 32;
// A stopped effect fades out over this long, sample by sample, instead of cutting off mid-wave (a click).
constexpr int kStopFadeMs = 50;
// Switching tracks: the old one fades out, then the new one fades in.
constexpr int kMusicFadeOutMs = 200;
constexpr int kMusicFadeInMs = 100;

// Sounds are added at half level, so a sum of up to twice full scale cannot clip in the mixer;
// the limiter then brings the sum back up and holds its peaks under full scale.
constexpr float kHeadroom = 0.5f;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kHeadroom * MIX_MAX_VOLUME));
}

}  // namespace

// Runs on the device's thread after the mix.
void MixerAudioBackend::limitMix(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<Output*>(self);
    auto* samples = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i + 1 < bytes / 2; i += 2) {
        float frame[2] = {samples[i] / (32768.0f * kHeadroom), samples[i + 1] / (32768.0f * kHeadroom)};
        out->limiter.frame(frame, 2);
        samples[i] = static_cast<Sint16>(std::lround(std::clamp(frame[0], -1.0f, 1.0f) * 32767));
        samples[i + 1] = static_cast<Sint16>(std::lround(std::clamp(frame[1], -1.0f, 1.0f) * 32767));
    }
    if (out->tap) out->tap(out->tapData, stream, bytes);
}

void MixerAudioBackend::setOutputTap(void (*tap)(void*, Uint8*, int), void* data) {
    SDL_LockAudio();
    _output->tap = tap;
    _output->tapData = data;
    SDL_UnlockAudio();
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(Resolver resolve) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        axle::log::write(axle::LogPriority::Warn, kTag, std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        axle::log::write(axle::LogPriority::Warn, kTag, std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(std::move(resolve)));
    int frequency = 0, channelsOut = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channelsOut);
    backend->_output = std::make_unique<Output>(frequency);
    // The device was opened as 16-bit stereo, and the mixer converts to it.
    Mix_SetPostMix(&MixerAudioBackend::limitMix, backend->_output.get());
    Mix_VolumeMusic(mixerVolume(1.0f));
    int channels = Mix_AllocateChannels(kChannels);
    backend->_channelIds.assign(static_cast<std::size_t>(channels), 0);
    backend->_channelGains.assign(static_cast<std::size_t>(channels), 1.0f);
    backend->_ramps.assign(static_cast<std::size_t>(channels), Ramp{0, std::max(1, frequency * kStopFadeMs / 1000)});
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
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
    if (!_reported.insert(file).second) return;
    if (path.empty())
        axle::log::write(axle::LogPriority::Warn, kTag, "missing sound file, playing silence: " + file);
    else
        axle::log::write(axle::LogPriority::Warn, kTag,
                         "corrupt sound file, playing silence: " + file + " (" + Mix_GetError() + ")");
}

// A file that is not there is looked for again next time (the page's files arrive in parts);
// it is reported once.
std::nullptr_t MixerAudioBackend::missing(const std::string& file) {
    if (_missing.insert(file).second) reportUnplayable(file, "");
    return nullptr;
}

std::string MixerAudioBackend::locate(const std::string& file) { return _resolve ? _resolve(file) : file; }

Mix_Music* MixerAudioBackend::music(const std::string& file) {
    if (auto it = _music.find(file); it != _music.end()) return it->second;
    std::string path = locate(file);
    if (path.empty()) return missing(file);
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) reportUnplayable(file, path);
    return _music[file] = m;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& file) {
    if (auto it = _chunks.find(file); it != _chunks.end()) return it->second;
    std::string path = locate(file);
    if (path.empty()) return missing(file);
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) reportUnplayable(file, path);
    return _chunks[file] = c;
}

void MixerAudioBackend::preloadMusic(const std::string& file) { music(file); }

void MixerAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    _next = {};
    if (!m) {
        Mix_HaltMusic();
        return;
    }
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) {
        // The track playing fades out first; update() starts this one when it has.
        _next = {m, loop};
        Mix_FadeOutMusic(kMusicFadeOutMs);
        return;
    }
    Mix_PlayMusic(m, loop ? -1 : 1);
}

void MixerAudioBackend::startNextMusic(bool fade) {
    NextMusic next = std::exchange(_next, {});
    Mix_HaltMusic();
    if (fade)
        Mix_FadeInMusic(next.music, next.loop ? -1 : 1, kMusicFadeInMs);
    else
        Mix_PlayMusic(next.music, next.loop ? -1 : 1);
}

void MixerAudioBackend::update(float dt) {
    (void)dt;
    if (_next.music && !Mix_PlayingMusic()) startNextMusic(true);
}

void MixerAudioBackend::stopMusic() {
    _next = {};
    Mix_HaltMusic();
}

void MixerAudioBackend::pauseMusic() {
    // A switch under way completes at once, paused: nothing fades while paused.
    if (_next.music) startNextMusic(false);
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }
bool MixerAudioBackend::isMusicPlaying() const { return (Mix_PlayingMusic() || _next.music) && !Mix_PausedMusic(); }

void MixerAudioBackend::preloadEffect(const std::string& file) { chunk(file); }

unsigned MixerAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= _channelIds.size()) return 0;
    unsigned id = _nextId++;
    _channelIds[static_cast<std::size_t>(channel)] = id;
    _channelGains[static_cast<std::size_t>(channel)] = gain;
    Mix_Volume(channel, mixerVolume(gain * _effectsVolume));
    // Centred is full level on both sides (255 is the mixer's unity); a pan lowers the far side only.
    float p = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p))));
    return id;
}

int MixerAudioBackend::channelOf(unsigned id) const {
    for (std::size_t i = 0; i < _channelIds.size(); ++i) {
        int channel = static_cast<int>(i);
        // An id stays in the list after its sound has ended, so the channel must also be in use.
        // Mix_Playing() counts a paused channel as playing, which is how resumeEffect() finds it.
        if (_channelIds[i] == id && Mix_Playing(channel)) return channel;
    }
    return -1;
}

// On the device's thread: the stopping channel's sound, fading to silence.
void MixerAudioBackend::rampDown(int channel, void* stream, int bytes, void* self) {
    (void)channel;
    auto* ramp = static_cast<Ramp*>(self);
    auto* samples = static_cast<Sint16*>(stream);
    for (int i = 0; i + 1 < bytes / 2; i += 2) {
        float gain = static_cast<float>(ramp->left) / static_cast<float>(ramp->length);
        samples[i] = static_cast<Sint16>(std::lround(samples[i] * gain));
        samples[i + 1] = static_cast<Sint16>(std::lround(samples[i + 1] * gain));
        if (ramp->left > 0) --ramp->left;
    }
}

void MixerAudioBackend::fadeOut(int channel) {
    auto index = static_cast<std::size_t>(channel);
    _channelIds[index] = 0;  // stopped: no longer that effect's
    // A paused channel is silent already, and its fade would not run until it resumed.
    if (Mix_Paused(channel)) {
        Mix_HaltChannel(channel);
        return;
    }
    SDL_LockAudio();
    _ramps[index].left = _ramps[index].length;
    SDL_UnlockAudio();
    // The channel's effects go when it ends, so the next sound on it starts without the ramp.
    Mix_RegisterEffect(channel, &MixerAudioBackend::rampDown, nullptr, &_ramps[index]);
    Mix_ExpireChannel(channel, kStopFadeMs + 20);
}

void MixerAudioBackend::stopEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) fadeOut(channel);
}

void MixerAudioBackend::pauseEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::resumeEffect(unsigned id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void MixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }
void MixerAudioBackend::stopAllEffects() {
    // A channel already fading (its id given up) fades on as it was.
    for (std::size_t i = 0; i < _channelIds.size(); ++i)
        if (_channelIds[i] != 0 && Mix_Playing(static_cast<int>(i))) fadeOut(static_cast<int>(i));
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    // Reaches sounds that are already playing; a later effect picks up the new volume in
    // playEffect().
    for (std::size_t i = 0; i < _channelGains.size(); ++i)
        Mix_Volume(static_cast<int>(i), mixerVolume(_channelGains[i] * volume));
}

}  // namespace vroomly::player
