#pragma once
// Two touching shapes, as given to contact listeners. Valid only during the callback.

#include "axle/physics/PhysicsShape.h"

namespace axle {

class PhysicsContact {
public:
    enum class EventCode { Begin, PostSolve };

    PhysicsContact(EventCode code, PhysicsShape* a, PhysicsShape* b) : _code(code), _shapeA(a), _shapeB(b) {}
    EventCode getEventCode() const { return _code; }
    // Each shape gives its body (getBody) and that body's node (getNode).
    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }

private:
    EventCode _code;
    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
};

}  // namespace axle
