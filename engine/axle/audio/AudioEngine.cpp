/*
 * Passes music and effect requests to a replaceable backend, then reports each request to the
 * observers as an AudioCall. The backend acts and the engine's own fields are updated before
 * notify() runs, so an observer that calls back in finds the new state. The last track, whether it
 * loops and whether it is wanted are remembered here to decide if a play request must start it
 * afresh.
 */
#include "axle/audio/AudioEngine.h"

#include <map>
#include <utility>

#include "axle/audio/RecordingAudioBackend.h"

namespace axle {

// Ids count up from 1 and the map is ordered by id, so observers are called in the order they were
// added. An id belongs to one list: reset() begins a new one.
struct AudioEngine::Observers {
    std::map<int, Observer> list;
    int nextId = 1;
};

namespace {

AudioCall musicCall(const char* action, const std::string& file) {
    return AudioCall{AudioCall::Kind::Music, action, file};
}

// The id stays 0 in calls that concern no single playing sound, such as preload, volume and
// pauseAll.
AudioCall effectCall(const char* action, unsigned id = 0, const std::string& file = {}) {
    AudioCall call{AudioCall::Kind::Effect, action, file};
    call.id = id;
    return call;
}

}  // namespace

// There is a backend from the start, and a null one given to setBackend() is replaced, so the
// other methods call it unchecked.
AudioEngine::AudioEngine()
    : _backend(std::make_unique<RecordingAudioBackend>()), _observers(std::make_shared<Observers>()) {}

AudioEngine* AudioEngine::getInstance() {
    // Never destroyed: sounds are still stopped by destructors that run during exit.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

void AudioEngine::reset() {
    AudioEngine* engine = getInstance();
    engine->_backend = std::make_unique<RecordingAudioBackend>();
    engine->_musicFile.clear();
    engine->_musicVolume = 1.0f;
    engine->_effectsVolume = 1.0f;
    engine->_willPlay = false;
    engine->_musicLoops = false;
    engine->_observers = std::make_shared<Observers>();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    _musicLoops = false;  // the new backend plays nothing yet: the next request starts its track
}

void AudioEngine::notify(const AudioCall& call) {
    // Holding the list keeps it alive if an observer resets the engine; the copy lets it detach.
    std::shared_ptr<Observers> observers = _observers;
    std::map<int, Observer> list = observers->list;
    for (auto& [id, observer] : list) {
        // Looks in the live list, not the copy: if observer 1 removes observer 2, the call goes on
        // to 3 without reaching 2. One added meanwhile waits for the next call.
        if (observers->list.count(id)) observer(call);
    }
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    _backend->preloadMusic(file);
    notify(musicCall("preload", file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The track already looping plays on (every scene asks for the menu's); a paused one resumes.
    if (_willPlay && loop && _musicLoops && file == _musicFile) {
        if (!_backend->isMusicPlaying()) _backend->resumeMusic();
    } else {
        _backend->playMusic(file, loop);
    }
    // Stored only after the test above, which needs the previous request's values. Asking twice
    // for the same looping track starts it once, while a request with loop false starts it again
    // each time. Observers get a "play" call in either case.
    _musicLoops = loop;
    _musicFile = file;
    _willPlay = true;
    AudioCall call = musicCall("play", file);
    call.loop = loop;
    notify(call);
}

void AudioEngine::stopBackgroundMusic() {
    _backend->stopMusic();
    // Makes the next request start the track from the backend anew, even the same looping one. The
    // file name is kept for the calls reported later.
    _willPlay = false;
    notify(musicCall("stop", _musicFile));
}

void AudioEngine::pauseBackgroundMusic() {
    // _willPlay stays set, which lets a repeated request for the looping track resume it.
    _backend->pauseMusic();
    notify(musicCall("pause", _musicFile));
}

void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeMusic();
    notify(musicCall("resume", _musicFile));
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _backend->setMusicVolume(volume);
    _musicVolume = volume;
    AudioCall call = musicCall("volume", _musicFile);
    call.volume = volume;
    notify(call);
}

bool AudioEngine::isBackgroundMusicPlaying() const { return _backend->isMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& file) {
    _backend->preloadEffect(file);
    notify(effectCall("preload", 0, file));
}

// The backend goes first because its id is part of the report; observers see that id before the
// caller does. The gain travels in the call's volume field.
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = _backend->playEffect(file, loop, pitch, pan, gain);
    AudioCall call = effectCall("play", id, file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.volume = gain;
    notify(call);
    return id;
}

// The id is not checked here, so observers are told even if that sound has already ended.
void AudioEngine::stopEffect(unsigned id) {
    _backend->stopEffect(id);
    notify(effectCall("stop", id));
}

void AudioEngine::pauseEffect(unsigned id) {
    _backend->pauseEffect(id);
    notify(effectCall("pause", id));
}

void AudioEngine::resumeEffect(unsigned id) {
    _backend->resumeEffect(id);
    notify(effectCall("resume", id));
}

void AudioEngine::pauseAllEffects() {
    _backend->pauseAllEffects();
    notify(effectCall("pauseAll"));
}

void AudioEngine::resumeAllEffects() {
    _backend->resumeAllEffects();
    notify(effectCall("resumeAll"));
}

void AudioEngine::stopAllEffects() {
    _backend->stopAllEffects();
    notify(effectCall("stopAll"));
}

void AudioEngine::setEffectsVolume(float volume) {
    _backend->setEffectsVolume(volume);
    _effectsVolume = volume;
    AudioCall call = effectCall("volume");
    call.volume = volume;
    notify(call);
}

int AudioEngine::addObserver(Observer observer) {
    int id = _observers->nextId++;
    _observers->list.emplace(id, std::move(observer));
    return id;
}

// An unknown id is ignored. Removing during notify() is allowed, since that loop walks a copy.
void AudioEngine::removeObserver(int id) { _observers->list.erase(id); }

void AudioEngine::update(float dt) { _backend->update(dt); }

}  // namespace axle
