#pragma once
// The editor layout pass: after the caller has given a node its content size
// (usually the visible size), every descendant with a LayoutRule is sized and
// placed inside its parent, top-down, so edge-anchored and percent-placed
// nodes follow their parent's size. Each node's onLayout() runs once its
// children are done. Cost: one walk of the tree.
//
// A scene keeps what it was laid out with: the nodes given the screen's size
// (fillScreen) and the roots of the passes (apply). After a change of the
// screen's size, fitScreen lays it out again by the same rules, in the middle
// of play, so it stands as a scene made at the new size would.

#include "axle/base/Geometry.h"

namespace axle {

class Node;
class Scene;

class LayoutPass {
public:
    // Lays out `root`'s descendants inside it; fitScreen does it again later.
    static void apply(Node* root);
    // Gives `node` the visible size less `less` (a side panel's width, say), now and in fitScreen.
    static void fillScreen(Node* node, const Size& less = Size());
    // Lays `scene` out for the current visible size: the scene and the nodes given the screen's
    // size take the new one, every root of a pass is laid out again, and every other node's
    // onLayout() runs. A node moved since its rule placed it keeps that move; actions, bodies
    // and touches carry on. Cost: one walk of the tree.
    static void fitScreen(Scene* scene);
};

}  // namespace axle
