/*
 * Works out the end scale when the target is known and leaves the interpolation to ScaleTo.
 */
#include "axle/actions/ScaleBy.h"

#include "axle/core/Node.h"

namespace axle {

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, factorX, factorY), _factorX(factorX), _factorY(factorY) {}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return adopt(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base start must run first, as it reads the current scale. The factors held as end values
    // until now are replaced: scale 2 with factor 3 ends at 6.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0 || _factorY == 0) return nullptr;
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

}  // namespace axle
