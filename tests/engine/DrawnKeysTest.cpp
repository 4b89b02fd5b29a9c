// Every key of every node kind the scene reader knows, changed on a node that is seen: a key
// that is drawn state moves the draw epoch, one that is not leaves it. A kind or key the reader
// learns without a row here fails, so nobody can add drawn state that forgets its bump.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "EngineFixture.h"
#include "axle/core/Scene.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ImageView.h"
#include "axle/ui/Layout.h"
#include "axle/ui/PageView.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"
#include "axle/ui/TextureCache.h"

namespace axle::testing {
namespace {

using DrawnKeysTest = EngineTest;

// Something drawn inside a node that draws nothing itself, so its transforms show.
Node* withPaint(Node* node) {
    // Adds an opaque 30 by 30 child and returns the node it was given, not the child, so calls can
    // be chained on the node. Each call adds one more child.
    auto* paint = ColorLayer::create(Color4B(200, 40, 40, 255));
    paint->setContentSize(Size(30, 30));
    node->addChild(paint);
    return node;
}

// Builds a node for each kind by its name in the reader. These are functions and not nodes, so
// nothing is created until the test runs, and each key starts from a fresh node that no earlier
// change has touched. The starting values matter to the rows below: a change has to set something
// different, or the epoch would rightly stay still.
const std::map<std::string, std::function<Node*()>> kMakers{
    {"Node", [] { return withPaint(Node::create()); }},
    {"Layer", [] { return withPaint(Layer::create()); }},
    {"ColorLayer", [] { return ColorLayer::create(Color4B(10, 20, 30, 255)); }},
    {"Sprite", [] { return Sprite::create(); }},
    {"ImageView", [] { return ImageView::create(); }},
    {"Text", [] { return Text::create("hello", "", 20); }},
    {"Button", [] { return Button::create("a.png", "b.png", "c.png"); }},
    {"CheckBox", [] { return CheckBox::create("box.png", "mark.png"); }},
    {"Panel",
     [] {
         Layout* panel = Layout::create();
         panel->setBackgroundColor(Color4B(1, 2, 3, 255));
         return panel;
     }},
    {"PageView",
     [] {
         // Two pages, because the "currentPage" row turns to index 1 and needs a page there.
         PageView* pages = PageView::create();
         pages->addPage(withPaint(Layout::create()));
         pages->addPage(withPaint(Layout::create()));
         return pages;
     }},
    {"ScrollView",
     [] {
         ScrollView* view = ScrollView::create();
         view->addContentChild(withPaint(Node::create()));
         return view;
     }},
    {"Particle",
     [] {
         // Live particles move the epoch on every frame, but the test steps no frame between its
         // two readings, so the emission does not disturb rows that expect no bump.
         ParticleSystem* particles = ParticleSystem::createWithTotalParticles(5);
         particles->setEmissionRate(50);
         return particles;
     }},
    {"ClippingNode", [] { return withPaint(ClippingNode::create(ColorLayer::create(Color4B(0, 0, 0, 255)))); }},
    {"Instance", [] { return withPaint(Node::create()); }},
};

// How to change one key and what to expect of the epoch. A row that gives only the change is taken
// as drawn state with nothing to prepare.
struct Row {
    std::function<void(Node*)> change;  // null: read once when the node is made, never changed
    bool drawn = true;
    // Used where the change shows only from a certain starting state, such as a node that must be
    // faded before passing its opacity on makes a difference.
    std::function<void(Node*)> prepare = nullptr;  // before the change, its bump not counted
};

// Wraps a change meant for one node class so that it fits a row, which takes any node. If the
// reader lists the key for a kind of another class, the cast gives null and the test fails with
// the node's description. The assertion leaves only this function, so the null is never used, and
// the test goes on to its epoch check.
template <class T>
std::function<void(Node*)> on(std::function<void(T*)> change) {
    // Captures the change by value, since the returned function lives on in the table after the
    // parameter is gone.
    return [change](Node* n) {
        T* t = dynamic_cast<T*>(n);
        ASSERT_NE(t, nullptr) << n->describe();
        change(t);
    };
}

// Rows are found by key alone, so one row serves every kind that has the key and must work on each
// of them. Values are picked to differ from what the makers and the test set up: the position
// moves by an offset, from (400, 300) to (407, 303), and the size becomes 90 by 70 where the test
// gave 60 by 50. Switches whose start may differ between kinds are flipped instead of set. A key
// read only while the node is made has a null change but still needs its row.
const std::map<std::string, Row> kRows{
    {"class", {nullptr}},
    {"base", {nullptr}},
    {"file", {nullptr}},
    {"layout", {nullptr}},
    {"components", {nullptr}},
    {"name", {[](Node* n) { n->setName("renamed"); }, false}},
    {"tag", {[](Node* n) { n->setTag(42); }, false}},
    {"actionTag", {[](Node* n) { n->setActionTag(42); }, false}},
    {"customProperty", {nullptr}},
    {"position", {[](Node* n) { n->setPosition(n->getPosition() + Vec2(7, 3)); }}},
    {"size", {[](Node* n) { n->setContentSize(Size(90, 70)); }}},
    {"anchor", {[](Node* n) { n->setAnchorPoint(Vec2(0.25f, 0.75f)); }}},
    {"scale", {[](Node* n) { n->setScale(1.5f); }}},
    {"rotation", {[](Node* n) { n->setRotation(15); }}},
    {"visible", {[](Node* n) { n->setVisible(false); }}},
    {"opacity", {[](Node* n) { n->setOpacity(100); }}},
    {"color", {[](Node* n) {
         n->setColor(Color3B{10, 200, 30});
     }}},
    {"zOrder", {[](Node* n) { n->setLocalZOrder(3); }}},
    // A faded or tinted node passing it on to its children, or no longer.
    {"cascadeOpacity",
     {[](Node* n) { n->setCascadeOpacityEnabled(!n->isCascadeOpacityEnabled()); }, true,
      [](Node* n) { withPaint(n)->setOpacity(100); }}},
    {"cascadeColor",
     {[](Node* n) { n->setCascadeColorEnabled(!n->isCascadeColorEnabled()); }, true,
      [](Node* n) {
          // The tint goes on the node itself, as withPaint returns its argument; the new child is
          // what shows whether the tint is passed down.
          withPaint(n)->setColor(Color3B{10, 20, 30});
      }}},
    {"children", {[](Node* n) { withPaint(n); }}},
    {"enabled", {on<Widget>([](Widget* w) { w->setEnabled(false); })}},
    {"bright", {on<Widget>([](Widget* w) { w->setBright(false); })}},
    {"touchEnabled", {on<Widget>([](Widget* w) { w->setTouchEnabled(!w->isTouchEnabled()); }), false}},
    {"swallowTouches", {on<Widget>([](Widget* w) { w->setSwallowTouches(!w->isSwallowTouches()); }), false}},
    {"fill", {on<ColorLayer>([](ColorLayer* l) { l->setFillColor(Color4B(90, 90, 90, 255)); })}},
    {"texture", {[](Node* n) {
         // Two kinds share this key but set their picture through different methods. On a node of
         // neither class nothing would happen, and the missing bump would fail the test.
         if (auto* sprite = dynamic_cast<Sprite*>(n)) sprite->setTexture("other.png");
         if (auto* image = dynamic_cast<ImageView*>(n)) image->loadTexture("other.png");
     }}},
    {"flipX", {on<Sprite>([](Sprite* s) { s->setFlippedX(true); })}},
    {"flipY", {on<Sprite>([](Sprite* s) { s->setFlippedY(true); })}},
    {"text", {on<Text>([](Text* t) { t->setString("bye"); })}},
    {"fontSize", {on<Text>([](Text* t) { t->setFontSize(30); })}},
    {"fontName", {on<Text>([](Text* t) { t->setFontName("other.ttf"); })}},
    {"normal", {on<Button>([](Button* b) { b->loadTextures("other.png", "b.png", "c.png"); })}},
    {"pressed", {on<Button>([](Button* b) { b->loadTextures("a.png", "other.png", "c.png"); })}},
    {"disabled", {on<Button>([](Button* b) { b->loadTextures("a.png", "b.png", "other.png"); })}},
    {"title", {on<Button>([](Button* b) { b->setTitleText("go"); })}},
    {"titleFontSize", {on<Button>([](Button* b) { b->setTitleFontSize(40); })}},
    {"titleColor", {on<Button>([](Button* b) {
         b->setTitleColor(Color3B{1, 2, 3});
     })}},
    {"box", {on<CheckBox>([](CheckBox* c) { c->loadTextures("other.png", "mark.png"); })}},
    {"mark", {on<CheckBox>([](CheckBox* c) { c->loadTextures("box.png", "other.png"); })}},
    {"selected", {on<CheckBox>([](CheckBox* c) { c->setSelected(true); })}},
    {"clipping", {on<Layout>([](Layout* l) { l->setClippingEnabled(!l->isClippingEnabled()); })}},
    {"backgroundColor", {on<Layout>([](Layout* l) { l->setBackgroundColor(Color4B(9, 9, 9, 255)); })}},
    {"backgroundImage",
     {on<Layout>([](Layout* l) { l->setBackgroundImage(TextureCache::shared().addImage("other.png")); })}},
    {"capInsets", {on<Layout>([](Layout* l) { l->setBackgroundCapInsets(Size(4, 4)); })}},
    {"pages", {on<PageView>([](PageView* p) { p->addPage(withPaint(Layout::create())); })}},
    {"currentPage", {on<PageView>([](PageView* p) { p->setCurrentPageIndex(1); })}},
    {"customTurnThreshold", {on<PageView>([](PageView* p) { p->setCustomTurnThreshold(40); }), false}},
    {"useCustomTurnThreshold", {on<PageView>([](PageView* p) { p->setUsingCustomTurnThreshold(true); }), false}},
    {"content", {on<ScrollView>([](ScrollView* v) { v->addContentChild(withPaint(Node::create())); })}},
    {"innerSize", {on<ScrollView>([](ScrollView* v) { v->setInnerContainerSize(Size(500, 500)); })}},
    {"direction", {on<ScrollView>([](ScrollView* v) { v->setDirection(ScrollView::Direction::Horizontal); }), false}},
    {"positionType",
     {on<ParticleSystem>([](ParticleSystem* p) { p->setPositionType(ParticleSystem::PositionType::Relative); }),
      false}},
    {"stencil", {on<ClippingNode>([](ClippingNode* c) { c->setStencil(ColorLayer::create(Color4B(0, 0, 0, 255))); })}},
    {"alphaThreshold", {on<ClippingNode>([](ClippingNode* c) { c->setAlphaThreshold(0.5f); })}},
    {"inverted", {on<ClippingNode>([](ClippingNode* c) { c->setInverted(true); })}},
};

// Takes the kinds and keys from the reader itself and runs each pair on its own node: make, add,
// prepare, settle for a frame, change, compare, remove. The reader's list drives the loop, so a
// newly learned key is tried without touching this test, and fails until it has a row.
TEST_F(DrawnKeysTest, EveryDrawnKeyOfEveryKindBumpsTheEpochWhenSeen) {
    Scene* scene = runScene();
    std::set<std::string> kinds;
    for (const SceneReader::KindKeys& known : SceneReader::knownKeys()) {
        kinds.insert(known.kind);
        auto maker = kMakers.find(known.kind);
        // Stops the whole test, since the iterator is used below and must not be the end of the
        // map. The key lookup is guarded in the same way.
        ASSERT_NE(maker, kMakers.end()) << "a kind with no row: " << known.kind;
        for (const std::string& key : known.keys) {
            SCOPED_TRACE(known.kind + "." + key);
            auto row = kRows.find(key);
            ASSERT_NE(row, kRows.end()) << "a key with no row";
            // Skips keys that are never changed after the node is made, but only after their row
            // was found.
            if (!row->second.change) continue;
            Node* node = maker->second();
            // Some drawn children make a kind that draws nothing itself (a view of pages) show.
            node->setContentSize(Size(60, 50));
            node->setPosition(400, 300);
            scene->addChild(node);
            // Runs once the node is in the scene and before the frame, so its bumps, like those of
            // adding the node, fall before the first reading.
            if (row->second.prepare) row->second.prepare(node);
            stepFrames(1);
            // Only the change stands between the two readings. Any bump makes them differ, so a
            // change may bump more than once.
            const std::uint64_t before = Node::getDrawEpoch();
            row->second.change(node);
            EXPECT_EQ(Node::getDrawEpoch() != before, row->second.drawn);
            // Taken out, with a frame to settle, so that this node cannot affect the next key.
            node->removeFromParent();
            stepFrames(1);
        }
    }
    // Each kind collected was found among the makers, so equal counts mean the two sets are the
    // same. One maker too many makes the counts differ.
    EXPECT_EQ(kinds.size(), kMakers.size()) << "a row for a kind the reader does not know";
}

}  // namespace
}  // namespace axle::testing
