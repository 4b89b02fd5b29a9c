#pragma once
// Fades the target from its current opacity to fully opaque. Reverses to FadeOut.

#include "axle/actions/FadeTo.h"

namespace axle {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    Action* reverse() const override;

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace axle
