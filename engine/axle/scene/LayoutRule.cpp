#include "axle/scene/LayoutRule.h"

#include <new>

#include "axle/core/Node.h"

namespace axle {
namespace {

// One axis: the node's extent and anchored position from the rule's values.
struct Axis {
    float size;
    float position;
};

// Pins win over percentages, and the low pin wins for the position. With parent 400, low 10, high
// 20, scale 2 and anchor 0.5, the size is (400 - 10 - 20) / 2 = 185 and the position 10 + 0.5 *
// 185 * 2 = 195, so the node spans 10 to 380.
Axis solve(float parent, float size, float position, float anchor, float scale, const std::optional<float>& low,
           const std::optional<float>& high, const std::optional<float>& percentPos,
           const std::optional<float>& percentSize) {
    if (percentSize) size = parent * *percentSize;
    if (low && high && scale != 0) size = (parent - *low - *high) / scale;
    if (size < 0) size = 0;
    if (percentPos) position = parent * *percentPos;
    if (low)
        position = *low + anchor * size * scale;
    else if (high)
        position = parent - *high - (1 - anchor) * size * scale;
    return {size, position};
}

}  // namespace

LayoutRule* LayoutRule::create() {
    auto* rule = new (std::nothrow) LayoutRule();
    if (!rule) return nullptr;
    rule->setName(kName);
    rule->autorelease();
    return rule;
}

LayoutRule* LayoutRule::find(const Node* node) { return node ? node->getComponent<LayoutRule>(kName) : nullptr; }

void LayoutRule::apply(Node* node, const Size& parentSize) {
    if (!_filePosition) _filePosition = node->getPosition();
    const Size& size = node->getContentSize();
    const Vec2& anchor = node->getAnchorPoint();
    Axis x = solve(parentSize.width, size.width, node->getPositionX(), anchor.x, node->getScaleX(), left, right,
                   percentX, percentWidth);
    Axis y = solve(parentSize.height, size.height, node->getPositionY(), anchor.y, node->getScaleY(), bottom, top,
                   percentY, percentHeight);
    // Laid out again (the screen changed): a move since the last pass (a timeline's, the game's)
    // is kept on top of the new place, as it would have been made from there.
    Vec2 placed(x.position, y.position);
    Vec2 moved = _placed ? node->getPosition() - *_placed : Vec2();
    if (!left && !right && !percentX) moved.x = 0;
    if (!bottom && !top && !percentY) moved.y = 0;
    if (x.size != size.width || y.size != size.height) node->setContentSize(Size(x.size, y.size));
    Vec2 target = placed + moved;
    if (target != node->getPosition()) node->setPosition(target);
    _placed = placed;
    _shift = placed - *_filePosition;
}

}  // namespace axle
