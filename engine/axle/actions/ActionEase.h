#pragma once
// Plays an interval action along a curve: the inner action sees curve(t) in place of
// its progress t. A curve maps 0 to 0 and 1 to 1 and may overshoot in between.
// The named eases (EaseSineOut, EaseElasticOut, ...) are curves of this kind.

#include <functional>

#include "axle/actions/ActionInterval.h"

namespace axle {

class ActionEase : public ActionInterval {
public:
    using Curve = std::function<float(float)>;

    // Null when the action or the curve is missing.
    static ActionEase* create(ActionInterval* action, Curve curve);
    ActionInterval* getInnerAction() const { return _inner.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    // The inner action reversed along the curve mirrored in time (an ease-out becomes
    // an ease-in); null when the inner action has no reverse.
    ActionEase* reverse() const override;

protected:
    ActionEase(ActionInterval* action, Curve curve);

    RefPtr<ActionInterval> _inner;
    Curve _curve;
};

}  // namespace axle
