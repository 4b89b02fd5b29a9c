/*
 * Looks up animations by name, turns the names used in scene files into enum values, and computes
 * the easing curves. Apart from findAnimation the functions use no object state: the name lookups
 * search constant tables, and ease is a pure function of its arguments. Timeline calls ease with
 * the progress between two keyframes and blends their values by the result, which may leave the
 * range 0 to 1.
 */
#include "axle/scene/TimelineData.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "axle/base/Geometry.h"

namespace axle {
namespace {

constexpr std::pair<const char*, TimelineData::Property> kProperties[] = {
    {"position", TimelineData::Property::Position}, {"rotation", TimelineData::Property::Rotation},
    {"scale", TimelineData::Property::Scale},       {"visible", TimelineData::Property::Visible},
    {"opacity", TimelineData::Property::Opacity},   {"color", TimelineData::Property::Color},
    {"texture", TimelineData::Property::Texture},   {"zOrder", TimelineData::Property::ZOrder},
};

constexpr std::pair<const char*, TimelineData::Ease> kEases[] = {
    {"linear", TimelineData::Ease::Linear},         {"step", TimelineData::Ease::Step},
    {"sineIn", TimelineData::Ease::SineIn},         {"sineOut", TimelineData::Ease::SineOut},
    {"sineInOut", TimelineData::Ease::SineInOut},   {"quadIn", TimelineData::Ease::QuadIn},
    {"quadOut", TimelineData::Ease::QuadOut},       {"quadInOut", TimelineData::Ease::QuadInOut},
    {"cubicIn", TimelineData::Ease::CubicIn},       {"cubicOut", TimelineData::Ease::CubicOut},
    {"cubicInOut", TimelineData::Ease::CubicInOut}, {"backIn", TimelineData::Ease::BackIn},
    {"backOut", TimelineData::Ease::BackOut},       {"elasticOut", TimelineData::Ease::ElasticOut},
    {"bounceOut", TimelineData::Ease::BounceOut},
};

// Linear search with an exact, case-sensitive match. On a miss out keeps its old value, so the
// result must be checked before out is used.
template <class T, std::size_t N>
bool fromName(const std::pair<const char*, T> (&names)[N], const std::string& name, T& out) {
    for (const auto& [text, value] : names) {
        if (name == text) {
            out = value;
            return true;
        }
    }
    return false;
}

float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

// The first match wins if names repeat. The pointer leads into the animations vector, so it is
// valid only while this data lives and the vector is unchanged.
const TimelineData::Animation* TimelineData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

float TimelineData::ease(Ease ease, float t) {
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Step:
            return t < 1 ? 0.0f : 1.0f;
        case Ease::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case Ease::SineOut:
            return std::sin(t * kPi / 2);
        case Ease::SineInOut:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return 1 - (1 - t) * (1 - t);
        case Ease::QuadInOut:
            // The halves meet at t = 0.5, where both give 0.5; CubicInOut joins in the same way.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::CubicInOut:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::BackIn:
            // Dips below zero before rising: t = 0.5 gives about -0.088. BackOut mirrors it and
            // passes 1, giving about 1.088 at the same t.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::BackOut: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::ElasticOut:
            // The formula does not quite reach 1 at t = 1, being off by about 0.0005, so the ends
            // are returned exactly. In between it overshoots, to about 1.35 at t = 0.15.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
        case Ease::BounceOut:
            return bounceOut(t);
    }
    return t;
}

bool TimelineData::propertyFromName(const std::string& name, Property& out) { return fromName(kProperties, name, out); }

bool TimelineData::easeFromName(const std::string& name, Ease& out) { return fromName(kEases, name, out); }

// A texture key carries its path in text and so has no numbers. Rotation, visibility, opacity and
// z-order share the default of one.
int TimelineData::valueWidth(Property property) {
    switch (property) {
        case Property::Position:
        case Property::Scale:
            return 2;
        case Property::Color:
            return 3;
        case Property::Texture:
            return 0;
        default:
            return 1;
    }
}

}  // namespace axle
