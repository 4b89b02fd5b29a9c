#pragma once
// Moves the target's position to a point, in a straight line, over a duration.

#include "axle/actions/ActionInterval.h"
#include "axle/base/Geometry.h"

namespace axle {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    MoveTo(float duration, const Vec2& position);

private:
    Vec2 _start;
    Vec2 _end;
};

}  // namespace axle
