#pragma once
// An action spread over its duration. Time is kept in double precision and the end
// counts as reached within a rounding tolerance, so a 1 s action stepped at 1/60 s
// ends on frame 60 exactly; the step that reaches the end applies progress 1.

#include "axle/actions/Action.h"

namespace axle {

class ActionInterval : public FiniteTimeAction {
public:
    double getElapsed() const { return _elapsed; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float leftover() const override;
    // Applies progress t: 0 at the start, 1 at the end. Eased progress may overshoot either end.
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(float duration);
    // Whether `elapsed` seconds complete `duration`, forgiving the rounding of float frame times.
    static bool reaches(double elapsed, double duration);
    // For composites driven by update(): steps forward to progress t, never back, so the
    // call-backs inside run once however an easing swings.
    void seekTo(float t);

    double _elapsed = 0;
};

}  // namespace axle
