/*
 * Creates bricks as autoreleased nodes with no behaviour of their own.
 */
#include "levels/demolition/Brick.h"

#include "axle/base/Ref.h"

Brick* Brick::create() { return axle::makeAutoreleased<Brick>(); }
