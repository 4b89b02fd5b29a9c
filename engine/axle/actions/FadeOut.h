#pragma once
// Fades the target from its current opacity to fully transparent. Reverses to FadeIn.

#include "axle/actions/FadeTo.h"

namespace axle {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    Action* reverse() const override;

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace axle
