/*
 * Keeps the running actions in one list and steps them once per frame. Removal takes two stages:
 * kill() marks an entry dead and stops its action, then sweep() takes the dead out and releases
 * what they held. The counter _walking holds sweep() back while update() or a stop() is under way,
 * so indices stay valid when actions start or end others.
 */
#include "axle/actions/ActionManager.h"

#include <algorithm>

#include "axle/core/Node.h"
#include "axle/platform/Log.h"

namespace axle {

ActionManager::~ActionManager() { clear(); }

void ActionManager::addAction(Action* action, Node* target) { add(action, target, false); }

void ActionManager::addActionHeldByTarget(Action* action, Node* target) { add(action, target, true); }

void ActionManager::add(Action* action, Node* target, bool heldByTarget) {
    if (!action || !target) return;
    for (Entry& e : _entries) {
        if (e.action == action && !e.dead) {
            if (action->movesWhenRunAgain()) {
                // kill() may have grown the vector, so the loop must not go on. The dead entry
                // keeps its own reference until a sweep; the new entry takes another.
                kill(e);
                break;
            }
            // Restarting it here would corrupt the run already in progress.
            log::error("runAction: the action is already running on %s; run a clone() of it instead",
                       e.target->describe().c_str());
            return;
        }
    }
    action->retain();
    if (!heldByTarget) target->retain();
    _entries.push_back({action, target, heldByTarget, false});
    action->startWithTarget(target);
}

void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    // Set before stop(), so that a nested removal of the same action returns at once instead of
    // stopping it twice.
    e.dead = true;
    // stop() may release nodes whose destructors stop actions: no entry may go meanwhile.
    Action* action = e.action;
    ++_walking;
    action->stop();
    --_walking;
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : _entries) {
        // A re-run action can have a dead entry ahead of its live one; add() allows one live entry
        // at most.
        if (e.action == action && !e.dead) {
            kill(e);
            break;
        }
    }
    sweep();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& e : _entries) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            kill(e);
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    // By index, with the size read anew: a stop() may append entries, which can invalidate
    // iterators, and matching newcomers are killed too.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.dead && e.target == target && e.action->getTag() == tag) kill(e);
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.dead && e.target == target) kill(e);
    }
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : _entries) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                  [target](const Entry& e) { return !e.dead && e.target == target; }));
}

bool ActionManager::hasActiveActions() const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const Entry& e) { return !e.dead && e.target->isActive(); });
}

void ActionManager::update(float dt) {
    ++_walking;
    // Actions started during this walk are appended and first step next frame.
    std::size_t count = _entries.size();
    // No sweep can shrink the vector here. With 3 entries, one of which starts another, indices 0
    // to 2 are visited and index 3 waits.
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || !_entries[i].target->isActive()) continue;
        Action* action = _entries[i].action;
        action->step(dt);
        // The entry may have been killed (or the vector grown) inside step.
        Entry& e = _entries[i];
        if (!e.dead && (action->isDone() || droppable(e))) kill(e);
    }
    --_walking;
    sweep();
}

// A count of 1 is the manager's own reference. After a re-run, the old dead entry holds a second
// one until it is swept.
bool ActionManager::droppable(const Entry& e) {
    return !e.heldByTarget && e.action->getTag() == Action::kInvalidTag && e.action->getReferenceCount() == 1 &&
           e.action->isSpent();
}

void ActionManager::sweep() {
    if (_walking) return;
    auto firstDead = std::find_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.dead; });
    if (firstDead == _entries.end()) return;
    std::vector<Entry> dead;
    dead.swap(_deadStorage);
    // The live keep their order.
    auto kept = firstDead;
    // With A dead, B live, C dead and D live, B and D slide to the front, A and C are copied out,
    // and the last two slots are erased before anything is released.
    for (auto it = firstDead; it != _entries.end(); ++it) {
        if (it->dead)
            dead.push_back(*it);
        else
            *kept++ = *it;
    }
    _entries.erase(kept, _entries.end());
    // Releasing may destroy nodes whose destructors touch the manager again.
    for (Entry& e : dead) {
        e.action->release();
        if (!e.heldByTarget) e.target->release();
    }
    dead.clear();
    // clear() kept the capacity for the next sweep. A sweep nested in a release works on its own
    // vector, as the member was left empty.
    if (_deadStorage.empty()) _deadStorage.swap(dead);
}

void ActionManager::clear() {
    for (std::size_t i = 0; i < _entries.size(); ++i) kill(_entries[i]);
    sweep();
}

}  // namespace axle
