#pragma once
// Keeps a followed node in the middle of the screen by moving the target (the
// follower, usually the world that holds the followed node), as a scrolling world
// follows a vehicle. With bounds, a rectangle in the follower's own space, the
// follower stops short of showing anything outside them; bounds smaller than the
// screen are centred. The followed node is retained; frames in which it is off the
// stage leave the follower where it is. It never ends by itself.

#include "axle/actions/Action.h"
#include "axle/base/Geometry.h"

namespace axle {

class Follow : public Action {
public:
    // Null when `followed` is null. A zero-sized `bounds` means no bounds.
    static Follow* create(Node* followed, const Rect& bounds = Rect());
    Node* getFollowedNode() const { return _followed.get(); }
    const Rect& getBounds() const { return _bounds; }
    void step(float dt) override;
    bool isDone() const override { return false; }
    Follow* clone() const override;

protected:
    Follow(Node* followed, const Rect& bounds);

private:
    RefPtr<Node> _followed;
    Rect _bounds;
};

}  // namespace axle
