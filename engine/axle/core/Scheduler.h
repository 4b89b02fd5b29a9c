#pragma once
// Per-frame updates and interval timers bound to nodes. A target's callbacks run
// only while it is active (on the stage and not paused); time does not pass for
// them otherwise. Callbacks may schedule and unschedule freely, themselves included.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace axle {

class Node;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // The first call comes `delay + interval` after now (`delay` only applies to the first);
    // `repeat` extra calls follow, or forever. Re-scheduling a key changes only its interval.
    void schedule(std::function<void(float)> callback, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    bool isUpdateScheduled(const Node* target) const;

    // Whether a per-frame update of a node on the stage would run next frame.
    bool hasActiveUpdates() const;
    // Seconds until the first timer of a node on the stage is due; infinity when none is.
    double secondsToNextTimer() const;

    // One frame: per-frame updates in scheduling order, then timers in scheduling order.
    void update(float dt);
    // Drops everything (engine reset between tests).
    void clear();

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        double interval;
        double elapsed;
        double firstDelay;
        unsigned repeat;
        unsigned fired;
        bool dead;
    };
    struct Update {
        Node* target;
        bool dead;
    };
    Timer* findTimer(const std::string& key, const Node* target);
    std::vector<Update> _updates;
    std::vector<Timer*> _timers;
    bool _walking = false;
};

}  // namespace axle
