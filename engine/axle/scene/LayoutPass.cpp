/*
 * Lays out the tree from the root down, placing a child before descending, since the grandchildren
 * are measured against the child's new size.
 */
#include "axle/scene/LayoutPass.h"

#include "axle/core/Node.h"
#include "axle/scene/LayoutRule.h"

namespace axle {

void LayoutPass::apply(Node* root) {
    if (!root) return;
    RefPtr<Node> keep(root);
    RefVector<Node> children = root->getChildren();
    for (Node* child : children) {
        if (LayoutRule* rule = LayoutRule::find(child)) rule->apply(child, root->getContentSize());
        apply(child);
    }
    root->onLayout();
}

}  // namespace axle
