#pragma once
// A piece of a house: a brick, a window block or a roof. It behaves as a plain node; the
// demolition level's contact handler tells bricks from everything else by this type.
// Built from scene files by ACustomObjectReader<Brick>, registered as "BrickReader".

#include "axle/core/Node.h"

class Brick : public axle::Node {
public:
    static constexpr const char* kClassName = "Brick";

    static Brick* create();

    Brick() = default;
};
