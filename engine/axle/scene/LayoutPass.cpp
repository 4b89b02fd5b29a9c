/*
 * Repeats a scene's layout after a resize without help from the callers, by noting on the nodes
 * themselves where a pass began and which nodes fill the screen, less what margin. fitScreen first
 * gives the scene and the filling nodes their new sizes, then walks down applying no rules until
 * it meets a marked root, where apply takes over that subtree with the rules on. The sizes have to
 * be set before the walk, since each rule reads its parent's content size.
 */
#include "axle/scene/LayoutPass.h"

#include <new>
#include <optional>

#include "axle/core/Component.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/scene/LayoutRule.h"

namespace axle {
namespace {

// How a node was laid out when its scene was made.
class ScreenLayout : public Component {
public:
    static constexpr const char* kName = "ScreenLayout";

    static ScreenLayout* of(Node* node) {
        if (auto* found = node->getComponent<ScreenLayout>(kName)) return found;
        auto* made = new (std::nothrow) ScreenLayout();
        if (!made) return nullptr;
        made->setName(kName);
        made->autorelease();
        return node->addComponent(made) ? made : nullptr;
    }
    static ScreenLayout* find(const Node* node) { return node->getComponent<ScreenLayout>(kName); }

    bool root = false;
    std::optional<Size> fill;  // the visible size less this
};

Size less(const Size& size, const Size& by) { return Size(size.width - by.width, size.height - by.height); }

void fill(Node* node, const Size& visible) {
    if (const ScreenLayout* layout = ScreenLayout::find(node))
        if (layout->fill) node->setContentSize(less(visible, *layout->fill));
    RefVector<Node> children = node->getChildren();
    for (Node* child : children) fill(child, visible);
}

void layOut(Node* node, bool pass) {
    RefPtr<Node> keep(node);
    const ScreenLayout* layout = ScreenLayout::find(node);
    if (!pass && layout && layout->root) {
        LayoutPass::apply(node);
        return;
    }
    // The walk holds its own copy of the list, so an onLayout() further down may add or remove
    // children without disturbing the loop.
    RefVector<Node> children = node->getChildren();
    for (Node* child : children) {
        // The child is sized before the walk enters it, because its own children's rules measure
        // against its new content size.
        if (pass)
            if (LayoutRule* rule = LayoutRule::find(child)) rule->apply(child, node->getContentSize());
        layOut(child, pass);
    }
    node->onLayout();
}

}  // namespace

void LayoutPass::apply(Node* root) {
    if (!root) return;
    if (ScreenLayout* layout = ScreenLayout::of(root)) layout->root = true;
    layOut(root, true);
}

void LayoutPass::fillScreen(Node* node, const Size& by) {
    if (!node) return;
    if (ScreenLayout* layout = ScreenLayout::of(node)) layout->fill = by;
    node->setContentSize(less(Engine::getInstance()->getVisibleSize(), by));
}

void LayoutPass::fitScreen(Scene* scene) {
    if (!scene) return;
    RefPtr<Scene> keep(scene);
    Engine* engine = Engine::getInstance();
    scene->setLayoutSize(engine->getVisibleSize());
    scene->setContentSize(engine->getWinSize());
    fill(scene, engine->getVisibleSize());
    layOut(scene, false);
}

}  // namespace axle
