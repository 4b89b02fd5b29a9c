#pragma once
// Scales the target to a uniform or per-axis scale over a duration.

#include "axle/actions/ActionInterval.h"

namespace axle {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);

    float _startX = 1, _startY = 1;
    float _endX, _endY;
};

}  // namespace axle
