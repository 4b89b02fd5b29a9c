#pragma once
// Multiplies the target's scale by a uniform or per-axis factor over a duration.

#include "axle/actions/ScaleTo.h"

namespace axle {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Null for a zero factor, which cannot be undone.
    ScaleBy* reverse() const override;

protected:
    ScaleBy(float duration, float factorX, float factorY);

private:
    float _factorX, _factorY;
};

}  // namespace axle
