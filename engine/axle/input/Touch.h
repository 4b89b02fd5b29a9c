#pragma once
// One finger on the screen. Locations are in design points, origin bottom-left.

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"

namespace axle {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : _id(id), _location(location), _previous(location), _start(location) {}
    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // Moves the finger; the old location becomes the previous one.
    void moveTo(Vec2 location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _location, _previous, _start;
};

}  // namespace axle
