#pragma once
// What a scene file's timeline holds, read once and shared by every Timeline
// made from that file: named animations (frame ranges) and keyframed tracks,
// each bound by action tag to one property of the nodes carrying that tag.

#include <array>
#include <string>
#include <vector>

namespace axle {

struct TimelineData {
    enum class Property { Position, Rotation, Scale, Visible, Opacity, Color, Texture, ZOrder };
    // The tween from a keyframe to the next. Step holds the value until the next keyframe.
    enum class Ease {
        Linear,
        Step,
        SineIn,
        SineOut,
        SineInOut,
        QuadIn,
        QuadOut,
        QuadInOut,
        CubicIn,
        CubicOut,
        CubicInOut,
        BackIn,
        BackOut,
        ElasticOut,
        BounceOut
    };

    struct Animation {
        std::string name;
        int start = 0;
        int end = 0;
    };
    struct Keyframe {
        int frame = 0;
        std::array<float, 3> value{};  // position/scale use 2, colour 3, the rest 1
        std::string text;              // the picture of a texture key
        Ease ease = Ease::Linear;
    };
    struct Track {
        int actionTag = 0;
        Property property = Property::Position;
        std::vector<Keyframe> keyframes;  // ascending frames
    };

    std::string file;  // resolved path of the scene file; empty for a timeline made in code
    int duration = 0;  // frames
    std::vector<Animation> animations;
    std::vector<Track> tracks;

    const Animation* findAnimation(const std::string& name) const;
    // Eased progress for t in [0, 1].
    static float ease(Ease ease, float t);
    // Names used in scene files ("position", "sineOut"); false when unknown.
    static bool propertyFromName(const std::string& name, Property& out);
    static bool easeFromName(const std::string& name, Ease& out);
    // How many numbers a keyframe value of the property has (0 for a texture path).
    static int valueWidth(Property property);
};

}  // namespace axle
