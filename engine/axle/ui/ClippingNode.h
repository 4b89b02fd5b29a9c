#pragma once
// Shows its children only where its stencil has content, or, inverted, only
// where it has none. The stencil is a node tree of its own (retained, not a
// child) placed in this node's space; it enters and leaves the stage with this
// node. Headless, a stencil node covers its whole content rectangle; pixels
// under the alpha threshold are a renderer matter.

#include "axle/core/Node.h"

namespace axle {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    // Stencil pixels with alpha above the threshold count; 1 means every pixel counts.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { changeDrawn(_alphaThreshold, threshold); }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { changeDrawn(_inverted, inverted); }

    // Whether content drawn at the world point would show. Walks the stencil tree.
    bool showsPoint(const Vec2& worldPoint) const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    std::string describe() const override;

public:
    ClippingNode() = default;

private:
    Node* _stencil = nullptr;  // retained
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace axle
