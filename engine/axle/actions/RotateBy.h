#pragma once
// Turns the target by an angle in degrees (clockwise positive). Turns that run at the
// same time add up, like MoveBy.

#include "axle/actions/ActionInterval.h"

namespace axle {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy(float duration, float degrees);

private:
    float _turn;
    float _start = 0;
    float _previous = 0;
};

}  // namespace axle
