#pragma once
// A sound bound to a node: a file and a loop flag, found on the node by the
// component's name. Playing goes through the engine's audio engine; the
// component does not consult any game-wide sound switch.

#include <string>

#include "axle/core/Component.h"

namespace axle {

class AudioComponent : public Component {
public:
    static AudioComponent* create(const std::string& name, const std::string& file = "", bool loop = false);

    const std::string& getFile() const { return _file; }
    void setFile(const std::string& file) { _file = file; }
    bool isLoop() const { return _loop; }
    // Applies to the next play; a sound already playing keeps its own setting.
    void setLoop(bool loop) { _loop = loop; }

    void preloadEffect() const;
    // Starts the file as an effect with the loop flag; returns the audio engine's id (0 when nothing plays).
    unsigned playEffect();
    // Stops the sound with that id (0 stops nothing).
    void stopEffect(unsigned id) const;
    // The id the last playEffect returned.
    unsigned getLastEffectId() const { return _lastId; }

private:
    AudioComponent() = default;
    std::string _file;
    bool _loop = false;
    unsigned _lastId = 0;
};

}  // namespace axle
