#pragma once
// Runs actions on their targets, in the order they were started. An action of a
// target that is not active (off the stage or paused) waits. The manager retains
// each running action and its target; finished actions are dropped in the frame
// they finish. Actions may start and stop actions (their own included) while running.
// An action already running (on any target) is refused with a log line: clone it.
// Actions that move when run again (timelines) end their old run instead.

#include <cstddef>
#include <vector>

#include "axle/actions/Action.h"
#include "axle/base/Ref.h"

namespace axle {

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update(float dt);
    void clear();

private:
    struct Entry {
        Action* action;  // retained
        Node* target;    // retained
        bool dead;
    };
    void kill(Entry& e);
    void sweep();
    std::vector<Entry> _entries;
    int _walking = 0;
};

}  // namespace axle
