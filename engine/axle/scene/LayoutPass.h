#pragma once
// The editor layout pass: after the caller has given a node its content size
// (usually the visible size), every descendant with a LayoutRule is sized and
// placed inside its parent, top-down, so edge-anchored and percent-placed
// nodes follow their parent's size. Each node's onLayout() runs once its
// children are done. Cost: one walk of the tree.

namespace axle {

class Node;

class LayoutPass {
public:
    static void apply(Node* root);
};

}  // namespace axle
