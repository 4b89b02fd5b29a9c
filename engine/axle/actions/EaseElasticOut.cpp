/*
 * Supplies a decaying sine as the curve and leaves the playing to ActionEase.
 */
#include "axle/actions/EaseElasticOut.h"

#include <cmath>

#include "axle/base/Geometry.h"

namespace axle {
namespace {
ActionEase::Curve elasticOut(float period) {
    return [period](float t) {
        // At t = 1 the formula can miss 1 slightly, so the ends are returned as they are.
        if (t <= 0 || t >= 1) return t;
        // With period 0.3, t = 0.15 gives 2^-1.5 * sin(pi / 2) + 1, about 1.354: past the goal.
        return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
    };
}
}  // namespace

EaseElasticOut::EaseElasticOut(ActionInterval* action, float period)
    : ActionEase(action, elasticOut(period)), _period(period) {}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    if (!action) return nullptr;
    return adopt(new EaseElasticOut(action, period));
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(dynamic_cast<ActionInterval*>(_inner->clone()), _period);
}

}  // namespace axle
