#pragma once
// A particle emitter, simulated every frame while on the stage (drawing comes
// with a renderer). Settings come from a property-list particle file, with the
// keys listed in docs/content-art.md. The emission rate defaults to total
// particles / lifetime. Random spread is deterministic per system.
//
// Position types: free particles keep their place in the world when the
// emitter moves; relative ones move with the emitter's parent; grouped ones
// move with the emitter itself.

#include <random>
#include <string>
#include <vector>

#include "axle/core/Node.h"
#include "axle/ui/Texture.h"

namespace axle {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kForever = -1;
    // A file's maxParticles and emissionRate are brought into [0, limit] with a warning.
    static constexpr int kMaxParticles = 1000;
    static constexpr float kMaxEmissionRate = 10000;

    // A missing or unreadable file gives an inert system (no particles) and one warning.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithTotalParticles(int total);

    const std::string& getFile() const { return _file; }

    // Emission
    int getTotalParticles() const { return _total; }
    void setTotalParticles(int total) { _total = total; }
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    // Particles per second; 0 stops new particles while live ones finish.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getLifetime() const { return _lifetime; }
    void setLifetime(float seconds) { _lifetime = seconds; }
    float getLifetimeVariance() const { return _lifetimeVariance; }
    void setLifetimeVariance(float seconds) { _lifetimeVariance = seconds; }

    // Particle look and motion; new particles take the values current when they are born.
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVariance() const { return _startSizeVariance; }
    void setStartSizeVariance(float size) { _startSizeVariance = size; }
    // A negative end size keeps the start size.
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeedVariance() const { return _speedVariance; }
    void setSpeedVariance(float speed) { _speedVariance = speed; }
    // Degrees, counter-clockwise from +x (90 is up).
    float getAngle() const { return _angle; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngleVariance() const { return _angleVariance; }
    void setAngleVariance(float degrees) { _angleVariance = degrees; }
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getPositionVariance() const { return _positionVariance; }
    void setPositionVariance(const Vec2& variance) { _positionVariance = variance; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    Texture* getTexture() const { return _texture.get(); }
    void setTexture(Texture* texture) {
        changeDrawnBy([&] { _texture = texture; });
    }
    const Color4B& getStartColor() const { return _startColor; }
    const Color4B& getEndColor() const { return _endColor; }

    // Starts emitting again from the beginning and clears live particles.
    void reset();
    // Stops emitting; live particles live out their life.
    void stop();
    bool isActive() const { return _active; }
    std::size_t getParticleCount() const { return _particles.size(); }
    // Where the live particles are, in world space.
    std::vector<Vec2> getParticleWorldPositions() const;
    // A live particle as drawn now: its size and colour have moved from their start values
    // towards their end values in step with its life.
    struct ParticleLook {
        Vec2 worldPosition;
        float size;
        Color4B color;
    };
    // Fills `out` (cleared first) with every live particle; a reused vector saves allocations.
    void getParticleLooks(std::vector<ParticleLook>& out) const;
    // Remove the system from its parent once it has stopped and its last particle is gone.
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    void setAutoRemoveOnFinish(bool remove) { _autoRemove = remove; }

    void onEnter() override;
    void update(float dt) override;
    std::string describe() const override;
    Draws draws() const override { return Draws::kAnywhere; }

public:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 position;  // in the space of the position type
        Vec2 velocity;
        float life;
        float size;
        float sizeDelta;
        float color[4];  // 0..255 per channel
        float colorDelta[4];
    };
    Vec2 toWorld(const Particle& p) const;
    bool loadFile(const std::string& file);
    void emitOne();
    float spread(float variance);

    std::string _file;
    int _total = 0;
    float _duration = kForever;
    float _emissionRate = 0;
    float _lifetime = 1, _lifetimeVariance = 0;
    float _startSize = 0, _startSizeVariance = 0, _endSize = -1;
    float _speed = 0, _speedVariance = 0;
    float _angle = 90, _angleVariance = 0;
    Vec2 _gravity, _positionVariance;
    PositionType _positionType = PositionType::Free;
    RefPtr<Texture> _texture;
    Color4B _startColor, _endColor;
    bool _active = true;
    bool _autoRemove = false;
    float _elapsed = 0;
    float _emitDebt = 0;
    std::vector<Particle> _particles;
    std::mt19937 _random{0x5eed};
};

}  // namespace axle
