#pragma once
// Overshoots the end and settles on it in a decaying oscillation, like a
// spring let go; `period` is the oscillation's length as a fraction of the duration.

#include "axle/actions/ActionEase.h"

namespace axle {

class EaseElasticOut : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    // Null when the action is null.
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    float getPeriod() const { return _period; }
    EaseElasticOut* clone() const override;

protected:
    EaseElasticOut(ActionInterval* action, float period);

private:
    float _period;
};

}  // namespace axle
