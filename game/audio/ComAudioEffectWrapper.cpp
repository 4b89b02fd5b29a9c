/*
 * Plays single sounds bound to scene nodes and keeps the switch that silences the whole game. A
 * wrapper pairs a component with the id of the sound it last started, where 0 marks that none is
 * remembered. The static half drives the audio engine: music asked for while silent is parked in
 * _heldMusic until the switch comes on, and the switch passes through the settings when the app
 * leaves and returns.
 */
#include "audio/ComAudioEffectWrapper.h"

#include <utility>

#include "audio/NamedSound.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Node.h"
#include "axle/platform/Settings.h"

ComAudioEffectWrapper::~ComAudioEffectWrapper() { stop(); }

// The source is left with id 0, so its destructor's stop() returns at once and the sound plays on
// under the new wrapper.
ComAudioEffectWrapper::ComAudioEffectWrapper(ComAudioEffectWrapper&& other) noexcept
    : _audio(std::move(other._audio)), _soundId(std::exchange(other._soundId, 0)) {}

ComAudioEffectWrapper& ComAudioEffectWrapper::operator=(ComAudioEffectWrapper&& other) noexcept {
    if (this != &other) {
        _audio = std::move(other._audio);
        other._audio.reset();
        _soundId = std::exchange(other._soundId, 0);
    }
    return *this;
}

ComAudioEffectWrapper ComAudioEffectWrapper::audioByName(axle::Node* node, const std::string& name, bool loop) {
    ComAudioEffectWrapper wrapper;
    wrapper._audio = namedSound(node, name);
    wrapper.initAudio(loop);
    return wrapper;
}

void ComAudioEffectWrapper::initAudio(bool loop) {
    if (_audio) _audio->setLoop(loop);
}

void ComAudioEffectWrapper::playOnce() {
    // With sound off this returns before the stop, so the remembered id survives and a later
    // stop() can still use it.
    if (_isSoundDisabled || !_audio) return;
    _audio->stopEffect(_soundId);
    _soundId = _audio->playEffect();
}

void ComAudioEffectWrapper::play() {
    // When playEffect() yields 0 the id stays 0, so the next play() tries again.
    if (_isSoundDisabled || !_audio || _soundId != 0) return;
    _soundId = _audio->playEffect();
}

void ComAudioEffectWrapper::stop() {
    if (!_audio || _soundId == 0) return;
    _audio->stopEffect(_soundId);
    _soundId = 0;
}

void ComAudioEffectWrapper::init() {
    _isSoundDisabled = axle::Settings::getInstance()->getBool(kSoundDisabledKey, false);
    _heldMusic = {};
}

void ComAudioEffectWrapper::startMusic(const std::string& file, bool loop) {
    auto* audio = axle::AudioEngine::getInstance();
    if (_isSoundDisabled) {
        audio->preloadBackgroundMusic(file);
        // One track is held: a later request while silent replaces it.
        _heldMusic = {file, loop};
        return;
    }
    _heldMusic = {};
    audio->playBackgroundMusic(file, loop);
}

void ComAudioEffectWrapper::enableSound() {
    _isSoundDisabled = false;
    auto* audio = axle::AudioEngine::getInstance();
    // The exchange empties the held track as it is taken, so after another disableSound() the next
    // call resumes the music instead of starting it over.
    if (HeldMusic held = std::exchange(_heldMusic, {}); !held.file.empty())
        audio->playBackgroundMusic(held.file, held.loop);
    else
        audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}

void ComAudioEffectWrapper::disableSound() {
    _isSoundDisabled = true;
    auto* audio = axle::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void ComAudioEffectWrapper::onEnterBackground() {
    axle::Settings::getInstance()->setBool(kSoundDisabledKey, _isSoundDisabled);
    auto* audio = axle::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void ComAudioEffectWrapper::onExitBackground() {
    if (axle::Settings::getInstance()->getBool(kSoundDisabledKey, false))
        disableSound();
    else
        enableSound();
}
