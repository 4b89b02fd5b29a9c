#pragma once
// One sound of a scene node, and the game-wide sound switch.
//
// A wrapper is bound to the audio component named X of a node's child named X and
// remembers the id of the sound it last started (0: none). It is a movable value:
// keep one per sound in the object that plays it; destroying it stops the
// remembered sound. Every start consults the switch and starts nothing while sound
// is off.
//
// The switch (_isSoundDisabled, true = silent) is loaded at start-up and stored
// under "isSoundDisabled" only when the app goes to the background.

#include <string>

#include "axle/base/Ref.h"
#include "axle/scene/AudioComponent.h"

namespace axle {
class Node;
}

class ComAudioEffectWrapper {
public:
    static constexpr const char* kSoundDisabledKey = "isSoundDisabled";

    // Process-wide; true means all sound is off.
    static inline bool _isSoundDisabled = false;

    ComAudioEffectWrapper() = default;
    ~ComAudioEffectWrapper();
    ComAudioEffectWrapper(ComAudioEffectWrapper&& other) noexcept;
    // Takes the other's sound; one this wrapper was playing keeps playing.
    ComAudioEffectWrapper& operator=(ComAudioEffectWrapper&& other) noexcept;
    ComAudioEffectWrapper(const ComAudioEffectWrapper&) = delete;
    ComAudioEffectWrapper& operator=(const ComAudioEffectWrapper&) = delete;

    // Bound to node's child `name` and its audio component `name`, with the loop flag set;
    // unbound when either is missing. Retains the component.
    static ComAudioEffectWrapper audioByName(axle::Node* node, const std::string& name, bool loop);

    void initAudio(bool loop);
    // Stops the remembered sound and starts anew.
    void playOnce();
    // Starts only when no sound is remembered; a non-looping sound that ended stays remembered until stop().
    void play();
    void playNoRestart() { play(); }
    // Stops the remembered sound and forgets it.
    void stop();

    bool isBound() const { return static_cast<bool>(_audio); }
    axle::AudioComponent* getAudio() const { return _audio.get(); }
    unsigned getSoundId() const { return _soundId; }

    // The switch from the stored settings (false when absent). Start-up.
    static void init();
    static bool isSoundDisabled() { return _isSoundDisabled; }
    // Starts the music track while sound is on; while it is off the device is left alone and the
    // track starts when sound comes on.
    static void startMusic(const std::string& file, bool loop);
    // Switch on, then start the music held back while it was off (or resume the music), and
    // resume every effect.
    static void enableSound();
    // Switch off, then pause the music and every effect.
    static void disableSound();
    // Stores the switch (the only place it is stored), then pauses the music and every effect.
    static void onEnterBackground();
    // Reads the stored switch back and pauses or resumes all audio to match.
    static void onExitBackground();

private:
    struct HeldMusic {
        std::string file;
        bool loop;
    };
    static inline HeldMusic _heldMusic;

    axle::RefPtr<axle::AudioComponent> _audio;
    unsigned _soundId = 0;
};
