#pragma once
// The desktop player's sound: music and effects through SDL_mixer. A file that
// cannot be found or decoded plays as silence, with one log line per file.
// Pitch is not supported by the mixer and is ignored.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "axle/audio/AudioEngine.h"
#include "axle/audio/PeakLimiter.h"

namespace vroomly::player {

class MixerAudioBackend : public axle::AudioBackend {
public:
    using Resolver = std::function<std::string(const std::string&)>;
    // Opens the audio device; null (and one log line) when there is none.
    static std::unique_ptr<MixerAudioBackend> open(Resolver resolve);
    ~MixerAudioBackend() override;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    // Starts a track that waits for the one before it to fade out.
    void update(float dt) override;
    // Hears what the device is sent, after the limiter (on the device's thread; null stops).
    void setOutputTap(void (*tap)(void*, Uint8*, int), void* data);

private:
    struct NextMusic {
        Mix_Music* music = nullptr;
        bool loop = false;
    };
    void startNextMusic(bool fade);
    void fadeOut(int channel);
    // A stopping channel's fade: frames left, of `length`.
    struct Ramp {
        int left;
        int length;
    };
    static void rampDown(int channel, void* stream, int bytes, void* self);
    explicit MixerAudioBackend(Resolver resolve) : _resolve(std::move(resolve)) {}
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    // The channel playing effect `id`, or -1 when it has ended or been replaced.
    int channelOf(unsigned id) const;
    std::string locate(const std::string& file);
    // One line per file that cannot be played: missing, or there but not a sound the mixer reads.
    void reportUnplayable(const std::string& file, const std::string& path);
    std::nullptr_t missing(const std::string& file);

    Resolver _resolve;
    std::map<std::string, Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::set<std::string> _missing;  // reported already
    std::set<std::string> _reported;
    std::vector<unsigned> _channelIds;  // the effect id each channel last started
    std::vector<float> _channelGains;
    std::vector<Ramp> _ramps;  // one per channel, read on the device's thread while fading
    unsigned _nextId = 1;
    float _effectsVolume = 1.0f;
    NextMusic _next;  // the track to start once the one playing has faded out
    struct Output {
        explicit Output(int rate) : limiter(rate) {}
        axle::PeakLimiter limiter;
        void (*tap)(void*, Uint8*, int) = nullptr;
        void* tapData = nullptr;
    };
    static void limitMix(void* self, Uint8* stream, int bytes);
    std::unique_ptr<Output> _output;  // used on the device's thread, after the mix
};

}  // namespace vroomly::player
