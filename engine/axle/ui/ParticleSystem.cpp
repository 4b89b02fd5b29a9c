/*
 * Loads emitter settings from a property list and simulates the particles one frame at a time.
 * Each update() ages and moves the live particles, drops the dead ones, turns elapsed time into
 * births through a fractional debt and finally may detach the node. A particle's position is
 * stored in a space picked by the position type at birth and is turned into world space only when
 * read. Changing the type while particles live therefore reinterprets their stored coordinates.
 */
#include "axle/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/ui/TextureCache.h"

namespace axle {
namespace {

// Only integer and double entries count: a number written as a string gives the fallback, and so
// does NaN or infinity, which the clamps and integer casts further on could not handle.
float number(const ValueMap& dict, const char* key, float fallback) {
    auto it = dict.find(key);
    if (it == dict.end()) return fallback;
    Value::Type type = it->second.getType();
    if (type != Value::Type::Integer && type != Value::Type::Double) return fallback;
    return std::isfinite(it->second.asDouble()) ? it->second.asFloat() : fallback;
}

// A count or rate beyond what a frame can carry is brought to its limit, with a log line.
double limited(const std::string& file, const char* key, double value, double high) {
    // With a limit of 1000, a value of 2500 becomes 1000 and -5 becomes 0, each with a warning.
    if (value >= 0 && value <= high) return value;
    double bounded = std::clamp(value, 0.0, high);
    log::write(LogPriority::Warn, log::kDefaultTag,
               "particle file \"" + file + "\": " + key + " " + std::to_string(value) + " limited to " +
                   std::to_string(bounded));
    return bounded;
}

std::string text(const ValueMap& dict, const char* key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second.getType() == Value::Type::String ? it->second.asString() : std::string();
}

Color4B colour(const ValueMap& dict, const std::string& prefix) {
    auto channel = [&](const char* name) {
        // Clamping comes first so that the cast stays within a byte; the added 0.5 rounds, so 0.5
        // gives 128 and 1 gives 255. A missing channel counts as 1, making an absent colour opaque
        // white.
        return static_cast<std::uint8_t>(std::clamp(number(dict, (prefix + name).c_str(), 1), 0.0f, 1.0f) * 255 + 0.5f);
    };
    return Color4B{channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

// A picture named beside the property list.
std::string besideFile(const std::string& file, const std::string& picture) {
    if (picture.empty()) return {};
    // The slash is kept in the prefix: "fx/fire.plist" with "spark.png" gives "fx/spark.png". A
    // file without a folder leaves the picture name as it is.
    std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? picture : file.substr(0, slash + 1) + picture;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleSystem* system = makeAutoreleased<ParticleSystem>();
    // A failed load still returns a system, switched off. Its total stays 0, so even reset()
    // brings no particles until a total and a rate are set.
    if (system && !system->loadFile(file)) system->_active = false;
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int total) {
    ParticleSystem* system = makeAutoreleased<ParticleSystem>();
    if (system) system->_total = total;
    return system;
}

bool ParticleSystem::loadFile(const std::string& file) {
    _file = file;
    FileSystem* files = FileSystem::getInstance();
    if (!files->isFileExist(file)) {
        log::write(LogPriority::Warn, log::kDefaultTag, "particle file \"" + file + "\" not found");
        return false;
    }
    // A malformed file is reported by the reader and leaves the map empty.
    ValueMap dict = files->readValueMapFromFile(file);
    if (dict.empty()) return false;
    _total = static_cast<int>(limited(file, "maxParticles", number(dict, "maxParticles", 0), kMaxParticles));
    _duration = number(dict, "duration", kForever);
    _lifetime = number(dict, "particleLifespan", 1);
    _lifetimeVariance = number(dict, "particleLifespanVariance", 0);
    // Needs _total and _lifetime already read, since they form the default: 200 particles living 2
    // seconds give 100 per second. A lifetime of zero or less gives 0 instead of a division by
    // zero.
    _emissionRate = static_cast<float>(limited(
        file, "emissionRate", number(dict, "emissionRate", _lifetime > 0 ? static_cast<float>(_total) / _lifetime : 0),
        kMaxEmissionRate));
    _startSize = number(dict, "startParticleSize", 0);
    _startSizeVariance = number(dict, "startParticleSizeVariance", 0);
    _endSize = number(dict, "finishParticleSize", -1);
    _speed = number(dict, "speed", 0);
    _speedVariance = number(dict, "speedVariance", 0);
    _angle = number(dict, "angle", 90);
    _angleVariance = number(dict, "angleVariance", 0);
    _gravity = Vec2(number(dict, "gravityx", 0), number(dict, "gravityy", 0));
    _positionVariance = Vec2(number(dict, "sourcePositionVariancex", 0), number(dict, "sourcePositionVariancey", 0));
    // Any value other than exactly 1 or 2 falls back to free particles.
    float type = number(dict, "positionType", 0);
    _positionType = type == 1 ? PositionType::Relative : type == 2 ? PositionType::Grouped : PositionType::Free;
    _startColor = colour(dict, "startColor");
    _endColor = colour(dict, "finishColor");
    _texture =
        TextureCache::shared().addImage(besideFile(file, text(dict, "textureFileName")), "particle file " + file);
    return true;
}

// The random generator is not reseeded, so a second run continues the random sequence instead of
// repeating the first.
void ParticleSystem::reset() {
    _active = true;
    _elapsed = 0;
    _emitDebt = 0;
    _particles.clear();
}

void ParticleSystem::stop() {
    _active = false;
    _emitDebt = 0;
}

float ParticleSystem::spread(float variance) {
    // Gives an offset between -variance and +variance. A draw is taken even for zero variance, so
    // turning one spread off does not shift the values the others receive.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    return variance * unit(_random);
}

void ParticleSystem::emitOne() {
    Vec2 local(spread(_positionVariance.x), spread(_positionVariance.y));
    Particle p{};
    // The stored space decides what carries a live particle along: world coordinates stay behind,
    // parent coordinates follow the parent, and local ones follow this node.
    switch (_positionType) {
        case PositionType::Free:
            p.position = convertToWorldSpace(local);
            break;
        case PositionType::Relative:
            p.position = getNodeToParentTransform().apply(local);
            break;
        case PositionType::Grouped:
            p.position = local;
            break;
    }
    float angle = degreesToRadians(_angle + spread(_angleVariance));
    float speed = _speed + spread(_speedVariance);
    // Velocity is not converted like the position, so angle and gravity act along the axes of the
    // space the particle is stored in.
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.life = std::max(0.0f, _lifetime + spread(_lifetimeVariance));
    p.size = std::max(0.0f, _startSize + spread(_startSizeVariance));
    // With a negative end size the particle keeps its own birth size, spread included, and the
    // delta comes out as 0.
    float endSize = _endSize < 0 ? p.size : _endSize;
    // Change per second: from 10 to 30 over a life of 2 seconds gives 10. The colour deltas below
    // work the same way, with the same guard against dividing by zero.
    p.sizeDelta = p.life > 0 ? (endSize - p.size) / p.life : 0;
    const std::uint8_t start[4] = {_startColor.r, _startColor.g, _startColor.b, _startColor.a};
    const std::uint8_t end[4] = {_endColor.r, _endColor.g, _endColor.b, _endColor.a};
    for (int i = 0; i < 4; ++i) {
        p.color[i] = start[i];
        p.colorDelta[i] = p.life > 0 ? (static_cast<float>(end[i]) - static_cast<float>(start[i])) / p.life : 0;
    }
    // A particle born with no life is dropped here, yet update() still pays for it from the debt,
    // so its emission loop ends.
    if (p.life > 0) _particles.push_back(p);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    // Tested before ageing, so the frame in which the last particle dies is also reported as
    // changed.
    if (_active || !_particles.empty()) drawnChanged();
    for (Particle& p : _particles) {
        p.life -= dt;
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // movement.
        p.velocity += _gravity * dt;
        p.position += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        // A long frame can step past the end colour; the clamp keeps the channels in the range
        // that getParticleLooks() casts to bytes.
        for (int i = 0; i < 4; ++i) p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * dt, 0.0f, 255.0f);
    }
    // Dead particles go before emission so that their places can be filled in the same frame.
    std::erase_if(_particles, [](const Particle& p) { return p.life <= 0; });

    if (_active) {
        // The debt carries fractions between frames: at 100 per second and a dt of 0.016 it grows
        // by 1.6, so one particle is born and 0.6 is kept.
        _emitDebt += _emissionRate * dt;
        while (_emitDebt >= 1 && static_cast<int>(_particles.size()) < _total) {
            emitOne();
            _emitDebt -= 1;
        }
        // A full system does not save up a burst for later.
        if (static_cast<int>(_particles.size()) >= _total) _emitDebt = std::min(_emitDebt, 1.0f);
        _elapsed += dt;
        // Checked after emission, so a duration of 0 still emits for one update. A negative
        // duration never ends.
        if (_duration >= 0 && _elapsed >= _duration) stop();
    }
    // Kept last because leaving the parent may drop the final reference to this node; code after
    // it could touch a destroyed object.
    if (!_active && _particles.empty() && _autoRemove && getParent()) removeFromParent();
}

Vec2 ParticleSystem::toWorld(const Particle& p) const {
    switch (_positionType) {
        case PositionType::Relative:
            return getParent() ? getParent()->convertToWorldSpace(p.position) : p.position;
        case PositionType::Grouped:
            return convertToWorldSpace(p.position);
        case PositionType::Free:
            break;
    }
    return p.position;
}

std::vector<Vec2> ParticleSystem::getParticleWorldPositions() const {
    std::vector<Vec2> out;
    out.reserve(_particles.size());
    for (const Particle& p : _particles) out.push_back(toWorld(p));
    return out;
}

void ParticleSystem::getParticleLooks(std::vector<ParticleLook>& out) const {
    out.clear();
    out.reserve(_particles.size());
    // Rounds to the nearest byte, relying on channels already lying in 0..255.
    auto byte = [](float channel) { return static_cast<std::uint8_t>(channel + 0.5f); };
    for (const Particle& p : _particles)
        out.push_back({toWorld(p), p.size, {byte(p.color[0]), byte(p.color[1]), byte(p.color[2]), byte(p.color[3])}});
}

std::string ParticleSystem::describe() const { return "ParticleSystem(" + getName() + ")"; }

}  // namespace axle
