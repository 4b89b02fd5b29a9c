/*
 * Binds a sound file to a component and plays it through the shared audio engine. Only the id of
 * the latest play is remembered, so a caller that overlaps plays must keep the earlier ids to stop
 * them.
 */
#include "axle/scene/AudioComponent.h"

#include <new>

#include "axle/audio/AudioEngine.h"

namespace axle {

AudioComponent* AudioComponent::create(const std::string& name, const std::string& file, bool loop) {
    auto* component = new (std::nothrow) AudioComponent();
    if (!component) return nullptr;
    component->setName(name);
    component->_file = file;
    component->_loop = loop;
    component->autorelease();
    return component;
}

void AudioComponent::preloadEffect() const { AudioEngine::getInstance()->preloadEffect(_file); }

unsigned AudioComponent::playEffect() {
    _lastId = AudioEngine::getInstance()->playEffect(_file, _loop);
    return _lastId;
}

void AudioComponent::stopEffect(unsigned id) const {
    if (id != 0) AudioEngine::getInstance()->stopEffect(id);
}

}  // namespace axle
