#include "axle/actions/Follow.h"

#include "axle/core/Engine.h"
#include "axle/core/Node.h"

namespace axle {
namespace {
// The offset along one axis that puts `want` where asked while the image of the bounds
// [lo, hi] still covers the visible span [visLo, visHi].
float clampAxis(float want, float lo, float hi, float visLo, float visHi) {
    float least = visHi - hi;
    float most = visLo - lo;
    if (least > most) return (least + most) / 2;
    return want < least ? least : (want > most ? most : want);
}
}  // namespace

Follow::Follow(Node* followed, const Rect& bounds) : _followed(followed), _bounds(bounds) {}

Follow* Follow::create(Node* followed, const Rect& bounds) {
    if (!followed) return nullptr;
    return adopt(new Follow(followed, bounds));
}

void Follow::step(float dt) {
    (void)dt;
    if (!_target || !_followed->isRunning()) return;
    Node* follower = _target;
    Node* space = follower->getParent();
    // Everything below is in the follower's parent space, where its position lives.
    auto toSpace = [space](Vec2 world) { return space ? space->convertToNodeSpace(world) : world; };
    Node* holder = _followed->getParent();
    Vec2 followedWorld = holder ? holder->convertToWorldSpace(_followed->getPosition()) : _followed->getPosition();
    Engine* engine = Engine::getInstance();
    Vec2 origin = engine->getVisibleOrigin();
    Size size = engine->getVisibleSize();
    Vec2 visMin = toSpace(origin);
    Vec2 visMax = toSpace(origin + Vec2(size.width, size.height));
    Vec2 centre = (visMin + visMax) / 2;
    Vec2 offset = centre - toSpace(followedWorld);
    if (_bounds.size.width > 0 && _bounds.size.height > 0) {
        Rect image = follower->getNodeToParentTransform().apply(_bounds);
        offset.x = clampAxis(offset.x, image.getMinX(), image.getMaxX(), visMin.x, visMax.x);
        offset.y = clampAxis(offset.y, image.getMinY(), image.getMaxY(), visMin.y, visMax.y);
    }
    follower->setPosition(follower->getPosition() + offset);
}

Follow* Follow::clone() const { return create(_followed.get(), _bounds); }

}  // namespace axle
