/*
 * Builds eases from one curve function, picked by the template's shape. The constructor hands the
 * curve to ActionEase, which plays it. clone() and reverse() copy or reverse the inner action and
 * wrap the result again, giving null if there is none.
 */
#include "axle/actions/EaseSine.h"

#include <cmath>

#include "axle/base/Geometry.h"

namespace axle {
namespace {

// At t = 0.5, In gives about 0.293, Out 0.707 and InOut 0.5.
float sineCurve(SineShape shape, float t) {
    switch (shape) {
        case SineShape::In:
            return 1 - std::cos(t * kPi / 2);
        case SineShape::Out:
            return std::sin(t * kPi / 2);
        case SineShape::InOut:
            return -0.5f * (std::cos(kPi * t) - 1);
    }
    return t;
}

// Must stay constexpr, because reverse() uses the result as a template argument.
constexpr SineShape mirrored(SineShape shape) {
    switch (shape) {
        case SineShape::In:
            return SineShape::Out;
        case SineShape::Out:
            return SineShape::In;
        case SineShape::InOut:
            return SineShape::InOut;
    }
    return shape;
}

}  // namespace

template <SineShape Shape>
EaseSine<Shape>::EaseSine(ActionInterval* action) : ActionEase(action, [](float t) { return sineCurve(Shape, t); }) {}

template <SineShape Shape>
EaseSine<Shape>* EaseSine<Shape>::create(ActionInterval* action) {
    if (!action) return nullptr;
    return adopt(new EaseSine(action));
}

template <SineShape Shape>
EaseSine<Shape>* EaseSine<Shape>::clone() const {
    return create(dynamic_cast<ActionInterval*>(_inner->clone()));
}

template <SineShape Shape>
ActionEase* EaseSine<Shape>::reverse() const {
    return EaseSine<mirrored(Shape)>::create(dynamic_cast<ActionInterval*>(_inner->reverse()));
}

// The member bodies are visible only here, so a shape needs its instantiation in this file for
// others to link to it.
template class EaseSine<SineShape::In>;
template class EaseSine<SineShape::Out>;
template class EaseSine<SineShape::InOut>;

}  // namespace axle
