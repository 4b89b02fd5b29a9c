#pragma once
// A copy of a PhysicsWorld in a bare solver space: the same bodies where their nodes are,
// with the same types, masses, moments and velocities, the same shapes (scaled as the
// nodes are), materials, gravity, substeps and sleep settings, the bodies asleep that are
// asleep in the world, its joints and motors. No callbacks, no nodes, no damping (the
// solver's own velocity function), and pairs kept apart by the solver's shape filters where
// the world rejects them in pre-solve; its static bodies stay put. Stepping it is what the
// world costs the solver alone.

#include <vector>

struct cpBody;
struct cpConstraint;
struct cpShape;
struct cpSpace;

namespace axle {
class PhysicsBody;
class PhysicsWorld;
}  // namespace axle

namespace bench {

class RawSpace {
public:
    explicit RawSpace(const axle::PhysicsWorld& world);
    ~RawSpace();
    RawSpace(const RawSpace&) = delete;
    RawSpace& operator=(const RawSpace&) = delete;

    void step(double dt);
    int sleepingBodies() const;
    // Bodies asleep in the world and awake in the copy, or the other way round.
    int sleepingApart() const;

private:
    cpSpace* _space;
    int _substeps;
    std::vector<cpBody*> _bodies;
    std::vector<const axle::PhysicsBody*> _sources;  // the world's body of each copy
    std::vector<cpShape*> _shapes;
    std::vector<cpConstraint*> _constraints;
};

// The world's own count of sleeping bodies, to set beside the copy's.
int sleepingBodies(const axle::PhysicsWorld& world);

}  // namespace bench
