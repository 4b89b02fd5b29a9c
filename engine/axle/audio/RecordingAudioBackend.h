#pragma once
// An audio backend without a device: it keeps the music and effect states a
// listener would hear and logs every call. A non-looping effect ends by itself
// once update() has advanced it by the effect duration; paused effects do not age.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "axle/audio/AudioEngine.h"

namespace axle {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class State { Stopped, Playing, Paused };

    // How long every non-looping effect plays (1 s unless set).
    void setEffectDuration(float seconds) { _effectDuration = seconds; }
    float getEffectDuration() const { return _effectDuration; }

    // Unknown, stopped and ended ids read as Stopped.
    State state(unsigned id) const;
    // Effects playing or paused right now.
    std::size_t activeEffectCount() const { return _effects.size(); }

    State musicState() const { return _musicState; }
    // The file last asked to play; kept after the music stops.
    const std::string& musicFile() const { return _musicFile; }
    bool musicLoops() const { return _musicLoop; }
    float musicVolume() const { return _musicVolume; }
    float effectsVolume() const { return _effectsVolume; }

    // The calls received, in order: the latest kKeptCalls at least, so a long run stays small.
    static constexpr std::size_t kKeptCalls = 4096;
    const std::vector<AudioCall>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return _musicState == State::Playing; }
    void preloadEffect(const std::string& file) override;
    // An empty file name cannot play and gives 0.
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void update(float dt) override;

private:
    struct Effect {
        bool loop = false;
        bool paused = false;
        double elapsed = 0;
    };
    void record(AudioCall::Kind kind, const std::string& action, const std::string& file = {}, unsigned id = 0);

    // Only live effects are kept, so a long run does not grow this map.
    std::map<unsigned, Effect> _effects;
    unsigned _nextId = 1;
    float _effectDuration = 1.0f;
    State _musicState = State::Stopped;
    std::string _musicFile;
    bool _musicLoop = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    std::vector<AudioCall> _calls;
};

}  // namespace axle
