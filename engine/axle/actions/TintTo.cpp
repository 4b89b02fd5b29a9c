/*
 * Blends each colour channel from the colour found at the start to the end colour. Each update
 * works from that start, not from the last colour set, so rounding does not build up.
 */
#include "axle/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "axle/core/Node.h"

namespace axle {
namespace {
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t) {
    float value = std::lerp(static_cast<float>(from), static_cast<float>(to), t);
    // Rounding gives the nearest step: 0 to 255 at t = 0.5 is 127.5, stored as 128. The clamp
    // matters when t lies outside 0 to 1, since converting an out-of-range float to a byte is
    // undefined.
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}
}  // namespace

TintTo::TintTo(float duration, const Color3B& color) : ActionInterval(duration), _end(color) {}

TintTo* TintTo::create(float duration, const Color3B& color) { return adopt(new TintTo(duration, color)); }

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintTo::update(float t) {
    _target->setColor(Color3B{mix(_start.r, _end.r, t), mix(_start.g, _end.g, t), mix(_start.b, _end.b, t)});
}

TintTo* TintTo::clone() const { return create(_duration, _end); }

}  // namespace axle
