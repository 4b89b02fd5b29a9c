/*
 * Decides whether a world point shows through a stencil, and keeps that stencil's life in step
 * with the node's own. The stencil is not in the child list, so enter, exit and clean-up calls are
 * passed on to it by hand.
 */
#include "axle/ui/ClippingNode.h"

namespace axle {
namespace {

// Does any node of the stencil tree with content cover the point? `toWorld` maps `node`'s space to the world.
bool stencilCovers(const Node* node, const AffineTransform& toWorld, const Vec2& worldPoint) {
    // A hidden node hides its whole subtree, so its children are not tried.
    if (!node->isVisible()) return false;
    const Size& size = node->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The point is taken into the node's own space, so a rotated or scaled node is still
        // tested against a plain rectangle.
        Vec2 local = toWorld.inverted().apply(worldPoint);
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return true;
    }
    for (const Node* child : node->getChildren()) {
        if (stencilCovers(child, toWorld * child->getNodeToParentTransform(), worldPoint)) return true;
    }
    return false;
}

}  // namespace

ClippingNode* ClippingNode::create() { return makeAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    drawnChanged();
    if (_stencil) {
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil) {
        _stencil->retain();
        // A running node has already had its own onEnter, so a stencil set now has to be entered
        // here.
        if (isRunning() && !_stencil->isRunning()) {
            _stencil->onEnter();
            _stencil->onEnterTransitionDidFinish();
        }
    }
}

bool ClippingNode::showsPoint(const Vec2& worldPoint) const {
    bool covered = _stencil && stencilCovers(_stencil, getNodeToWorldTransform() * _stencil->getNodeToParentTransform(),
                                             worldPoint);
    // With no stencil, covered is false: a plain node shows nothing (false != false is false) and
    // an inverted one shows everything (false != true is true).
    return covered != _inverted;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

std::string ClippingNode::describe() const { return "ClippingNode(" + getName() + ")"; }

}  // namespace axle
