#pragma once
// The marks a level designer writes into a node's custom property for APhysics.
// They are matched as case-sensitive substrings of the property text.

class APhysicsUserData {
public:
    APhysicsUserData() = delete;

    // The node gets a body of its own.
    static constexpr const char* BODY_USER_DATA = "body";
    // The node's rectangle becomes a polygon shape of its parent's body.
    static constexpr const char* SHAPE_USER_DATA = "shape";
    // The node's width becomes the diameter of a circle shape of its parent's body.
    static constexpr const char* CIRCLE_SHAPE_USER_DATA = "circleShape";
};
