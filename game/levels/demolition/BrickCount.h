#pragma once
// The number of bricks a house has left, kept as the house node's user object. A count is
// never changed in place: each change stores a new one.

#include "axle/base/Ref.h"

namespace axle {
class Node;
}

class BrickCount : public axle::Ref {
public:
    static BrickCount* create(int value);
    // The count held by `house`'s user object; 0 when it holds none.
    static int of(const axle::Node* house);

    int getValue() const { return _value; }

    explicit BrickCount(int value) : _value(value) {}
    bool init() { return true; }

private:
    int _value;
};
