#pragma once
// Moves the target by an offset over a duration. Moves that run at the same time add
// up: each applies only its own share on top of wherever the node has been put.

#include "axle/actions/ActionInterval.h"
#include "axle/base/Geometry.h"

namespace axle {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy(float duration, const Vec2& delta);

private:
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

}  // namespace axle
