#pragma once
// How a node follows its parent's content size in the layout pass: margins to
// the parent's edges and sizes or positions in percent of the parent. Each
// value is optional. Margins are in the parent's space (so they include the
// node's scale). Pinning both edges of an axis stretches the node along it.
//
// The file places the node as the rule would at the design size; how far the
// pass moved it from there is its shift, which timelines add to the positions
// they give the node, so an edge-pinned node's animations stay pinned too.

#include <optional>

#include "axle/base/Geometry.h"
#include "axle/core/Component.h"

namespace axle {

class LayoutRule : public Component {
public:
    static constexpr const char* kName = "LayoutRule";

    static LayoutRule* create();
    static LayoutRule* find(const Node* node);

    std::optional<float> left, right, top, bottom;
    // Fractions of the parent's size (0.5 is the middle, 1 the whole).
    std::optional<float> percentX, percentY, percentWidth, percentHeight;

    // Sizes and places `node` inside a parent of the given content size.
    void apply(Node* node, const Size& parentSize);
    // Where the last apply put the node, less where its file put it (zero before any apply).
    Vec2 getShift() const { return _shift; }

private:
    LayoutRule() = default;
    std::optional<Vec2> _filePosition;
    std::optional<Vec2> _placed;  // where the last apply put the node
    Vec2 _shift;
};

}  // namespace axle
