/*
 * Keeps a list of named effects and drives the audio engine with them. LoadEffectFromNode fills
 * the list, PlayEffect looks an entry up and records the id of the sound it started, and
 * StopEffect uses that id. Custom events pause and resume the background music.
 */
#include "audio/AComAudioManager.h"

#include "audio/ComAudioEffectWrapper.h"
#include "audio/NamedSound.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Settings.h"
#include "axle/scene/AudioComponent.h"

namespace {

// The destructor unsubscribes by this list, so it must match the names the constructor listens to:
// the handlers capture this and must not outlive the manager.
const char* const kEventNames[] = {AComAudioManager::kDidEnterBackground, AComAudioManager::kButtonSoundOff,
                                   AComAudioManager::kWillEnterForeground, AComAudioManager::kButtonSoundOn};

// The engine's dispatcher, or null while the engine is being torn down.
axle::EventDispatcher* dispatcher() {
    axle::Engine* engine = axle::Engine::current();
    return engine ? engine->getEventDispatcher() : nullptr;
}

}  // namespace

AComAudioManager::AComAudioManager() : _audioEngine(axle::AudioEngine::getInstance()) {
    axle::EventDispatcher* events = axle::Engine::getInstance()->getEventDispatcher();
    events->addCustomEventListener(kDidEnterBackground, [this](axle::EventCustom*) { PauseBackGround(); });
    events->addCustomEventListener(kButtonSoundOff, [this](axle::EventCustom*) { PauseBackGround(); });
    events->addCustomEventListener(kWillEnterForeground, [this](axle::EventCustom*) { ResumeBackGround(); });
    events->addCustomEventListener(kButtonSoundOn, [this](axle::EventCustom*) { ResumeBackGround(); });
    _enabled = axle::Settings::getInstance()->getBool(kSoundEnabledKey, true);
}

AComAudioManager::~AComAudioManager() {
    // Runs even when the manager is disabled, unlike StopAllEffect.
    _audioEngine->stopAllEffects();
    _audioEngine = nullptr;
    _effects.clear();
    if (axle::EventDispatcher* events = dispatcher())
        for (const char* name : kEventNames) events->removeCustomEventListeners(name);
}

void AComAudioManager::LoadEffectFromNode(axle::Node* node, const std::string& name) {
    if (!_enabled) return;
    axle::AudioComponent* audio = namedSound(node, name);
    if (!audio) return;
    auto entry = std::make_unique<AudioEffectEntry>();
    entry->name = name;
    entry->file = audio->getFile();
    // Loading is the warm-up: starting the effect to stop it at once could click on the device.
    _audioEngine->preloadEffect(entry->file);
    entry->soundId = 0;
    // Entries are held by pointer, so one handed out by getEffectByName stays valid when the list
    // grows.
    _effects.push_back(std::move(entry));
}

AudioEffectEntry* AComAudioManager::getEffectByName(const std::string& name) const {
    if (!_enabled || name.empty()) return nullptr;
    // The first match wins: if "horn" is loaded with file A and then with file B,
    // PlayEffect("horn") plays A.
    for (const auto& entry : _effects)
        if (entry->name == name) return entry.get();
    return nullptr;
}

void AComAudioManager::PlayEffect(const std::string& name, bool loop) {
    AudioEffectEntry* entry = getEffectByName(name);
    // The sound switch is asked at each start but not in StopEffect, so a sound begun earlier can
    // still be stopped after the switch goes off.
    if (!entry || ComAudioEffectWrapper::isSoundDisabled()) return;
    // Each start overwrites the id, so StopEffect acts on the latest one.
    entry->soundId = _audioEngine->playEffect(entry->file, loop, 1.0f, 0.0f, 1.0f);
}

void AComAudioManager::StopEffect(const std::string& name) {
    if (AudioEffectEntry* entry = getEffectByName(name)) _audioEngine->stopEffect(entry->soundId);
}

void AComAudioManager::StopAllEffect() {
    if (_enabled) _audioEngine->stopAllEffects();
}

void AComAudioManager::PauseBackGround() {
    if (_enabled && _audioEngine->isBackgroundMusicPlaying()) _audioEngine->pauseBackgroundMusic();
}

void AComAudioManager::ResumeBackGround() {
    // Asks willPlay and not isPlaying, because paused music is not playing and would never be
    // resumed.
    if (_enabled && _audioEngine->willPlayBackgroundMusic()) _audioEngine->resumeBackgroundMusic();
}
