#pragma once
// Named effects loaded from the audio components of scene nodes, played and
// stopped by name. Owned by the scene that makes it; dies with it.
//
// The stored setting "SoundEnabled" (read once, default true; never written by the
// game) turns the whole manager off: every operation then does nothing. Starts
// also consult the sound switch of ComAudioEffectWrapper. The manager listens for
// four custom events that pause or resume the music; its destruction removes every
// listener of those names, not only its own.

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEffectEntry.h"

namespace axle {
class AudioEngine;
class Node;
}  // namespace axle

class AComAudioManager {
public:
    static constexpr const char* kSoundEnabledKey = "SoundEnabled";
    static constexpr const char* kDidEnterBackground = "ApplicationDidEnterBackground";
    static constexpr const char* kWillEnterForeground = "ApplicationWillEnterForeground";
    static constexpr const char* kButtonSoundOn = "ButtonSoundOn";
    static constexpr const char* kButtonSoundOff = "ButtonSoundOff";

    AComAudioManager();
    // Stops every effect of the audio engine, not only this manager's.
    ~AComAudioManager();
    AComAudioManager(const AComAudioManager&) = delete;
    AComAudioManager& operator=(const AComAudioManager&) = delete;

    // Loads node's child `name` and its audio component `name`: preloads the file, starting
    // nothing. Loading a name twice appends a second entry.
    void LoadEffectFromNode(axle::Node* node, const std::string& name);
    // The first entry of that name; null for "", when none matches or when disabled.
    AudioEffectEntry* getEffectByName(const std::string& name) const;
    void PlayEffect(const std::string& name, bool loop);
    void StopEffect(const std::string& name);
    // Stops every effect of the audio engine.
    void StopAllEffect();
    void PauseBackGround();
    // Resumes music that has been asked to play and not stopped.
    void ResumeBackGround();

    bool isEnabled() const { return _enabled; }
    const std::vector<std::unique_ptr<AudioEffectEntry>>& getEffects() const { return _effects; }

private:
    std::vector<std::unique_ptr<AudioEffectEntry>> _effects;
    axle::AudioEngine* _audioEngine = nullptr;
    bool _enabled = true;
};
