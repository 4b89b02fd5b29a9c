#pragma once
// Surface and mass properties given to a shape when it is made.

#include <limits>

namespace axle {

// Mass and moment of a body that nothing can push or turn.
inline constexpr float kPhysicsInfinity = std::numeric_limits<float>::infinity();

struct PhysicsMaterial {
    // Mass per square point.
    float density = 0.1f;
    // Bounciness; a pair uses the product of its two shapes' values.
    float restitution = 0.5f;
    // Coulomb friction; a pair uses the product of its two shapes' values.
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
};

}  // namespace axle
