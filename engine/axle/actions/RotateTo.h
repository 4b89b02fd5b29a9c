#pragma once
// Turns the target to an angle in degrees (clockwise positive) the short way round;
// it ends at an angle equal to the goal modulo 360.

#include "axle/actions/ActionInterval.h"

namespace axle {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    RotateTo(float duration, float degrees);

private:
    float _goal;
    float _start = 0;
    float _turn = 0;
};

}  // namespace axle
