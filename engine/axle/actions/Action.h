#pragma once
// Actions change a node over time. An action runs on one target at a time; run the
// same behaviour on two nodes by cloning. Time is handed in by step(); an action
// that ends inside a step reports the part of the step it did not use, so a
// sequence can hand it on to its next step.

#include "axle/base/Ref.h"

namespace axle {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds to the target and resets progress. Called by the action manager.
    virtual void startWithTarget(Node* target);
    // Unbinds; called when the action is stopped or has finished.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Time of the last step that this action did not need (0 while running).
    virtual float leftover() const { return 0; }
    // A fresh, unstarted, autoreleased copy (the tag is not copied).
    virtual Action* clone() const = 0;
    // A new autoreleased action doing the opposite; null where there is no sensible reverse.
    virtual Action* reverse() const { return nullptr; }
    // Whether running it while it runs moves it to the new target (ending the old run)
    // instead of being refused. Timelines do: they follow their last target.
    virtual bool movesWhenRunAgain() const { return false; }
    // Has come to its end yet stays until stopped, since it could be asked to go again
    // (a timeline that played once). The manager drops such an action once it alone holds it.
    virtual bool isSpent() const { return false; }

    Node* getTarget() const { return _target; }
    // The node the action was started on (kept after stop for diagnostics; not retained).
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    // Hands a new action to the autorelease pool: the body of every create().
    template <class T>
    static T* adopt(T* action) {
        action->autorelease();
        return action;
    }
    // Composites take runCount() before stepping a child and ask interrupted() after it:
    // a call-back inside may have stopped or restarted this very action.
    unsigned runCount() const { return _runs; }
    bool interrupted(unsigned run) const { return run != _runs || !_target; }

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;

private:
    unsigned _runs = 0;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }

protected:
    float _duration = 0;
};

}  // namespace axle
