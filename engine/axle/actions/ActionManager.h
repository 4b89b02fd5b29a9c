#pragma once
// Runs actions on their targets, in the order they were started. An action of a
// target that is not active (off the stage or paused) waits. The manager retains
// each running action and its target; finished actions are dropped in the frame
// they finish. Actions may start and stop actions (their own included) while running.
// An action already running (on any target) is refused with a log line: clone it.
// Actions that move when run again (timelines) end their old run instead.
// A spent action (a timeline that played to its end without looping) that nothing but the
// manager holds, and that carries no tag to be found by, is dropped: hold a RefPtr to a
// timeline to replay it later.
//
// An action added held by its target does not keep the target alive: the target's
// destruction stops it. A tree loaded from a scene file and released before it ever
// enters the stage is freed at once together with its nested timelines.

#include <cstddef>
#include <vector>

#include "axle/actions/Action.h"
#include "axle/base/Ref.h"

namespace axle {

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    void addActionHeldByTarget(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Whether an action of a node on the stage would step next frame.
    bool hasActiveActions() const;
    void update(float dt);
    void clear();

private:
    struct Entry {
        Action* action;  // retained
        Node* target;    // retained unless heldByTarget
        bool heldByTarget;
        bool dead;
    };
    void add(Action* action, Node* target, bool heldByTarget);
    static bool droppable(const Entry& e);
    void kill(Entry& e);
    void sweep();
    std::vector<Entry> _entries;
    std::vector<Entry> _deadStorage;  // kept between sweeps: a frame in which actions end allocates nothing
    int _walking = 0;
};

}  // namespace axle
