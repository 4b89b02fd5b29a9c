/*
 * Boxes a brick total for a node's user object; a null node or foreign object reads as 0.
 */
#include "levels/demolition/BrickCount.h"

#include "axle/core/Node.h"

BrickCount* BrickCount::create(int value) { return axle::makeAutoreleased<BrickCount>(value); }

int BrickCount::of(const axle::Node* house) {
    auto* count = house ? dynamic_cast<BrickCount*>(house->getUserObject()) : nullptr;
    return count ? count->getValue() : 0;
}
