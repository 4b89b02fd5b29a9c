/*
 * Keeps two lists of node callbacks, per-frame updates and keyed timers, and walks both once a
 * frame in update(). Unscheduling marks an entry dead, so the lists keep their indexes while a
 * callback runs; the end of update() erases the marked entries and deletes their timers. A timer
 * is identified by its key and target together, which findTimer() looks up for scheduling,
 * unscheduling and queries. Targets are plain pointers, retained just for the length of their own
 * call.
 */
#include "axle/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "axle/core/Node.h"

namespace axle {
namespace {
// Frame times are float sums; this keeps a 1 s timer at 1/60 s firing on frame 60, not 61.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    for (Update& u : _updates) {
        // A dead entry is no duplicate: a target unscheduled and scheduled again within one walk
        // gets a fresh entry at the end, which starts next frame.
        if (u.target == target && !u.dead) return;
    }
    _updates.push_back({target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& u : _updates) {
        if (u.target == target) u.dead = true;
    }
    // Erasing during a walk would shift entries under the index loop in update(), which sweeps
    // them itself at its end.
    if (!_walking) std::erase_if(_updates, [](const Update& u) { return u.dead; });
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Node* target) {
    for (Timer* t : _timers) {
        if (!t->dead && t->target == target && t->key == key) return t;
    }
    return nullptr;
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    _timers.push_back(new Timer{target, key, std::move(callback), interval, 0.0, delay, repeat, 0, false});
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (Timer* t = findTimer(key, target)) t->dead = true;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Timer* t : _timers) {
        if (t->target == target) t->dead = true;
    }
    for (Update& u : _updates) {
        if (u.target == target) u.dead = true;
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(_updates.begin(), _updates.end(),
                       [target](const Update& u) { return u.target == target && !u.dead; });
}

bool Scheduler::hasActiveUpdates() const {
    return std::any_of(_updates.begin(), _updates.end(),
                       [](const Update& u) { return !u.dead && u.target->isActive(); });
}

double Scheduler::secondsToNextTimer() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Timer* t : _timers) {
        if (t->dead || !t->target->isActive()) continue;
        double due = t->interval + (t->fired == 0 ? t->firstDelay : 0.0);
        next = std::min(next, std::max(0.0, due - t->elapsed));
    }
    return next;
}

void Scheduler::update(float dt) {
    _walking = true;
    // Index loops: callbacks may append; appended entries start next frame.
    std::size_t updateCount = _updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        // Copied, since a callback that appends can reallocate the vector. Timers are separate
        // heap objects, so their pointers survive growth.
        Update u = _updates[i];
        if (u.dead || !u.target->isActive()) continue;
        RefPtr<Node> keep(u.target);
        u.target->update(dt);
    }
    std::size_t timerCount = _timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* t = _timers[i];
        if (t->dead || !t->target->isActive()) continue;
        t->elapsed += dt;
        RefPtr<Node> keep(t->target);
        // At most one call per frame, as a frame is the smallest unit of game time.
        double due = t->interval + (t->fired == 0 ? t->firstDelay : 0.0);
        if (t->elapsed + kTimeEpsilon < due) continue;
        float passed = static_cast<float>(t->elapsed);
        // The excess carries over: an interval of 1 s reached at 1.02 s leaves 0.02 s toward the
        // next call. The floor at 0 covers a call the epsilon let through slightly early.
        t->elapsed = std::max(0.0, t->elapsed - due);
        ++t->fired;
        // The first call is counted too, so repeat = 2 gives three calls: the third makes 3 > 2.
        bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
        auto callback = t->callback;  // the callback may re-schedule or unschedule this timer
        if (last) t->dead = true;
        callback(passed);
    }
    _walking = false;
    std::erase_if(_updates, [](const Update& u) { return u.dead; });
    std::erase_if(_timers, [](Timer* t) {
        if (!t->dead) return false;
        delete t;
        return true;
    });
}

void Scheduler::clear() {
    for (Timer* t : _timers) delete t;
    _timers.clear();
    _updates.clear();
}

}  // namespace axle
