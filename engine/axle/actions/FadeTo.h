#pragma once
// Changes the target's opacity (0 to 255) to a value over a duration.

#include <cstdint>

#include "axle/actions/ActionInterval.h"

namespace axle {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, std::uint8_t opacity);

private:
    float _start = 255;
    float _end;
};

}  // namespace axle
