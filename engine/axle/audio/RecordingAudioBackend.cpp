/*
 * Imitates a sound device by logging each request and keeping the states that a real one would
 * have. Music has a single state, while effects live in a map from which they vanish when stopped
 * or run out. Requests are logged even if they change nothing. Time passes only through update,
 * which ends effects but not music.
 */
#include "axle/audio/RecordingAudioBackend.h"

namespace axle {

RecordingAudioBackend::State RecordingAudioBackend::state(unsigned id) const {
    auto it = _effects.find(id);
    // Ended, stopped and never-issued ids look the same, as none of them is in the map.
    if (it == _effects.end()) return State::Stopped;
    return it->second.paused ? State::Paused : State::Playing;
}

void RecordingAudioBackend::record(AudioCall::Kind kind, const std::string& action, const std::string& file,
                                   unsigned id) {
    // Dropping the older half at once keeps the cost per call constant.
    if (_calls.size() >= 2 * kKeptCalls)
        _calls.erase(_calls.begin(), _calls.begin() + static_cast<std::ptrdiff_t>(_calls.size() - kKeptCalls));
    AudioCall call{kind, action, file};
    call.id = id;
    _calls.push_back(std::move(call));
}

void RecordingAudioBackend::preloadMusic(const std::string& file) { record(AudioCall::Kind::Music, "preload", file); }

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    record(AudioCall::Kind::Music, "play", file);
    // The entry just recorded is the last one, so details that record does not take are filled in
    // afterwards.
    _calls.back().loop = loop;
    _musicFile = file;
    _musicLoop = loop;
    _musicState = State::Playing;
}

void RecordingAudioBackend::stopMusic() {
    record(AudioCall::Kind::Music, "stop", _musicFile);
    _musicState = State::Stopped;
}

void RecordingAudioBackend::pauseMusic() {
    record(AudioCall::Kind::Music, "pause", _musicFile);
    // Pausing stopped music leaves it stopped, so a later resume cannot start it.
    if (_musicState == State::Playing) _musicState = State::Paused;
}

void RecordingAudioBackend::resumeMusic() {
    record(AudioCall::Kind::Music, "resume", _musicFile);
    if (_musicState == State::Paused) _musicState = State::Playing;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(AudioCall::Kind::Music, "volume", _musicFile);
    _calls.back().volume = volume;
    _musicVolume = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& file) { record(AudioCall::Kind::Effect, "preload", file); }

unsigned RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = 0;
    // An empty file name counts as a sound that cannot play: it gets id 0 and no map entry, but is
    // still logged.
    if (!file.empty()) {
        id = _nextId++;
        // When the unsigned counter wraps round it skips 0, which is reserved for no sound.
        if (_nextId == 0) _nextId = 1;
        _effects[id] = Effect{loop};
    }
    record(AudioCall::Kind::Effect, "play", file, id);
    AudioCall& call = _calls.back();
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.volume = gain;
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record(AudioCall::Kind::Effect, "stop", {}, id);
    _effects.erase(id);
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    record(AudioCall::Kind::Effect, "pause", {}, id);
    // Using find instead of the index operator keeps an unknown id from creating an effect.
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = true;
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    record(AudioCall::Kind::Effect, "resume", {}, id);
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = false;
}

void RecordingAudioBackend::pauseAllEffects() {
    record(AudioCall::Kind::Effect, "pauseAll");
    // The flag is set on each present effect, so one started afterwards plays normally.
    for (auto& [id, effect] : _effects) effect.paused = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    record(AudioCall::Kind::Effect, "resumeAll");
    // Effects that were paused one by one are resumed here too.
    for (auto& [id, effect] : _effects) effect.paused = false;
}

void RecordingAudioBackend::stopAllEffects() {
    record(AudioCall::Kind::Effect, "stopAll");
    // The id counter goes on, so ids of stopped effects are not handed out again at once.
    _effects.clear();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(AudioCall::Kind::Effect, "volume");
    _calls.back().volume = volume;
    _effectsVolume = volume;
}

void RecordingAudioBackend::update(float dt) {
    for (auto it = _effects.begin(); it != _effects.end();) {
        Effect& effect = it->second;
        // Looping effects never run out, and paused ones keep the time they had reached.
        if (!effect.loop && !effect.paused) {
            // Doubles, so sixty frames of 1/60 s reach a 1 s duration.
            effect.elapsed += dt;
            if (effect.elapsed >= _effectDuration) {
                // Erasing invalidates the iterator, so the loop goes on from the one returned and
                // skips the increment below.
                it = _effects.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace axle
