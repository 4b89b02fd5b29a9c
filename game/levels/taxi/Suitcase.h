#pragma once
// A suitcase of the taxi level. It has no behaviour of its own: the level tells the
// suitcases that reach the trunk from everything else by this type.

#include "axle/core/Node.h"

class Suitcase : public axle::Node {
public:
    static Suitcase* create();
    bool init() override;

public:
    Suitcase() = default;
};
