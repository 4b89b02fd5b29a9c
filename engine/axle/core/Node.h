#pragma once
// The scene-graph node: a transform, appearance, ordered children, components,
// actions, timers and stage notifications.
//
// Coordinates: a node's position is in its parent's space and places its anchor
// point; the anchor is a fraction of the content size; rotation is in degrees,
// clockwise positive. Children are kept sorted by local z-order, equal orders in
// the order they were added (or last re-ordered).
//
// Lifetime: the parent retains its children. Removing a child "with clean-up"
// stops its actions and timers; without clean-up they keep running when it is
// added elsewhere. Nodes that are not on the stage keep their actions and timers
// waiting until they enter.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"

namespace axle {

class Action;
class Component;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // Identity
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // The tag by which a timeline finds this node's tracks.
    int getActionTag() const { return _actionTag; }
    void setActionTag(int tag) { _actionTag = tag; }

    // Transform
    const Vec2& getPosition() const { return _position; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getAnchorPoint() const { return _anchor; }
    void setAnchorPoint(const Vec2& anchor);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setContentSize(const Size& size);
    // The uniform scale; meaningful when both axes agree (returns the x scale).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    float getRotation() const { return _rotation; }
    virtual void setRotation(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);

    // Transforms between this node's space and its parent's / the world's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, with the point taken relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // Maps a point in `other`'s space into this node's space.
    Vec2 convertFromNode(const Node* other, const Vec2& point) const;
    // The content rectangle in the parent's space (axis-aligned cover of the transformed box).
    Rect getBoundingBox() const;
    // Bumps on every change of this node's transform; lets observers (physics) spot moves cheaply.
    std::uint64_t getTransformVersion() const { return _transformVersion; }
    // Bumps on every change of any node's transform: a frame in which it stays put moved nothing.
    static std::uint64_t getTransformEpoch();
    // Bumps on every change to anything drawn (transforms, appearance, pictures, texts, the
    // tree): a frame that leaves it where it was needs no drawing.
    // Defined in the engine's library: one count for every module (an inline one would be each
    // program's own where the game is linked in). Reading it matters: until somebody has read
    // the epoch again, changes after a bump need not work out whether they can be seen.
    static std::uint64_t getDrawEpoch();
    // For changes that are no node's (a new scene, a new frame size); a node's own go through
    // changeDrawn() or drawnChanged(), which bump only what can be seen.
    static void markDrawDirty();
    // What the node itself draws: nothing (its children may), its content box, or anywhere
    // (texts may spill out of their box, particles fly in world points).
    enum class Draws { kNothing, kItsBox, kAnywhere };
    virtual Draws draws() const { return Draws::kNothing; }
    // Whether a change to this node or below it could change the picture: it is on the stage,
    // shown with every ancestor, and something it or its descendants draw is neither fully
    // transparent nor wholly outside the visible rectangle.
    bool canBeSeen() const;

    // Appearance. Opacity and colour cascade to children only when enabled on this node.
    std::uint8_t getOpacity() const { return _opacity; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    const Color3B& getColor() const { return _color; }
    virtual void setColor(const Color3B& color);
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isVisible() const { return _visible; }
    virtual void setVisible(bool visible) { changeDrawn(_visible, visible); }
    // Visible together with every ancestor.
    bool isVisibleInTree() const;

    // Ordering
    int getLocalZOrder() const { return _localZOrder; }
    void setLocalZOrder(int z);
    float getGlobalZOrder() const { return _globalZOrder; }
    void setGlobalZOrder(float z) { changeDrawn(_globalZOrder, z); }
    // Monotonic stamp of when the node last took its place among its siblings.
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // Hierarchy
    Node* getParent() const { return _parent; }
    const RefVector<Node>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    // A child that has a parent already, or is this node or an ancestor, is refused with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // A direct child by name or tag; null when none.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // The scene this node is in, or null.
    Scene* getScene() const;

    // A reference-counted value the game hangs on a node; retained.
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object);

    // Components by name. Adding one with a taken name, or one on another node, fails (returns false).
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    template <class T>
    T* getComponent(const std::string& name) const {
        return dynamic_cast<T*>(getComponent(name));
    }
    bool removeComponent(const std::string& name);
    const RefVector<Component>& getComponents() const { return _components; }

    // Stage notifications. Overrides must call the base; entering reaches children
    // inside the base call, so a subclass that calls the base first sees them entered.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions and timers of this node and its descendants.
    virtual void cleanup();

    // Pausing holds actions, timers and touch listeners of this node only.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }
    // On the stage and not paused: its actions, timers and listeners run.
    bool isActive() const { return _running && !_paused; }

    // Actions (see axle/actions). The node runs them through the engine's action manager.
    Action* runAction(Action* action);
    // Runs an action that lives with this node instead of keeping it alive (the scene loader's
    // nested timelines): released before it is ever on the stage, the node is freed at once.
    Action* runActionHeldByNode(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling. update(dt) runs every frame once scheduleUpdate() is called.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Calls `callback` every `interval` seconds, the first time one interval from now.
    // Scheduling an existing key again changes only its interval.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // Calls `callback` once, `delay` seconds from now.
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Editor-layout hook: the loader's layout pass calls this after sizes settle.
    virtual void onLayout() {}

    // Debug description: class-ish name and node name.
    virtual std::string describe() const;

public:
    Node();

protected:
    // The one place drawn state changes: sets `field` to `value` when they differ, and bumps the
    // draw epoch when the node could be seen before or after. Returns whether it changed.
    template <class T, class U>
    bool changeDrawn(T& field, U&& value) {
        if (field == value) return false;
        if (drawPending()) {
            field = std::forward<U>(value);
            return true;
        }
        const bool seen = canBeSeen();
        field = std::forward<U>(value);
        if (seen || canBeSeen()) markDrawDirty();
        return true;
    }
    // A change made some other way: bumps the draw epoch when the node can be seen now.
    void drawnChanged() {
        if (!drawPending() && canBeSeen()) markDrawDirty();
    }
    // A change of several fields (a picture and the size it brings): bumps the draw epoch when
    // the node could be seen before or after.
    template <class F>
    void changeDrawnBy(F&& change) {
        if (drawPending()) {
            change();
            return;
        }
        const bool seen = canBeSeen();
        change();
        if (seen || canBeSeen()) markDrawDirty();
    }

    void markTransformDirty();
    // Recomputes displayed opacity/colour down the cascade.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    // Hooks for subclasses that mirror a child list (widgets).
    virtual void onChildAdded(Node* child) { (void)child; }
    virtual void onChildRemoved(Node* child) { (void)child; }

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void resortChild(Node* child);

    std::string _name;
    int _tag = kInvalidTag;
    int _actionTag = 0;
    Vec2 _position;
    Vec2 _anchor;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    float _skewX = 0, _skewY = 0;
    std::uint64_t _transformVersion = 0;
    // canBeSeen() but for being on the stage.
    bool wouldBeSeen() const;
    // The epoch moved since anybody last read it: another bump would tell nobody anything new.
    static bool drawPending() { return _drawEpoch != _drawEpochRead; }
    static std::uint64_t _transformEpoch;
    static std::uint64_t _drawEpoch;
    // The epoch when it was last read: a bump since then already tells every reader to draw.
    static std::uint64_t _drawEpochRead;
    std::uint8_t _opacity = 255, _displayedOpacity = 255;
    Color3B _color, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;
    bool _visible = true;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    Node* _parent = nullptr;
    RefVector<Node> _children;
    Ref* _userObject = nullptr;
    RefVector<Component> _components;
    bool _running = false;
    bool _transitionFinished = false;
    bool _paused = false;
    bool _holdsActions = false;
};

}  // namespace axle
