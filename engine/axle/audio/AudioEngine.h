#pragma once
// Music and sound effects. The engine forwards every call to a backend: the
// recording backend (tests, headless runs) keeps ids and play states without a
// device; the desktop player installs a mixer backend. Effect ids start at 1; 0
// means "no sound". Every call is also reported to attached observers (event logs).

#include <functional>
#include <memory>
#include <string>

namespace axle {

// One call as observers and the recording backend see it. Music calls carry the
// file last asked to play; effect calls by id carry the id only.
struct AudioCall {
    enum class Kind { Music, Effect };
    Kind kind;
    // "preload", "play", "stop", "pause", "resume", "volume"; effects also
    // "pauseAll", "resumeAll", "stopAll".
    std::string action;
    std::string file;
    unsigned id = 0;
    float volume = 1.0f;  // the volume set, or an effect's gain
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    // Returns the new effect's id (>0), or 0 when the sound cannot play.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    // Unknown, ended and 0 ids are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // Advances time for backends that simulate sound ends.
    virtual void update(float dt) { (void)dt; }
};

// A process-wide singleton; the pointer stays valid for the whole process, reset() included.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Replaces the backend; null puts a fresh recording backend back (the default).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    void preloadBackgroundMusic(const std::string& file);
    // Asking for the looping track that is already playing (or paused) keeps it going from where
    // it is; another track, or one that was stopped, starts from its beginning.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }
    bool isBackgroundMusicPlaying() const;
    // True once music has been asked to play and not stopped (paused music still "will play").
    bool willPlayBackgroundMusic() const { return _willPlay; }

    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Observers are called after the backend, in the order they were added; one may
    // add or remove observers (itself included) while being called.
    using Observer = std::function<void(const AudioCall&)>;
    int addObserver(Observer observer);
    void removeObserver(int id);

    // Called once per frame by the engine.
    void update(float dt);
    // Back to a fresh recording backend and default state, observers dropped (tests).
    static void reset();

private:
    AudioEngine();
    void notify(const AudioCall& call);
    std::unique_ptr<AudioBackend> _backend;
    std::string _musicFile;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    bool _willPlay = false;
    bool _musicLoops = false;
    struct Observers;
    std::shared_ptr<Observers> _observers;
};

}  // namespace axle
