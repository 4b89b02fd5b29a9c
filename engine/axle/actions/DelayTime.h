#pragma once
// Does nothing for a duration: the pause between the steps of a sequence.

#include "axle/actions/ActionInterval.h"

namespace axle {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override { (void)t; }
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }

protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace axle
