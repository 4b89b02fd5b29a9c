#pragma once
// Changes the target's colour to a value over a duration.

#include <cstdint>

#include "axle/actions/ActionInterval.h"
#include "axle/base/Geometry.h"

namespace axle {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    TintTo(float duration, const Color3B& color);

private:
    Color3B _start;
    Color3B _end;
};

}  // namespace axle
