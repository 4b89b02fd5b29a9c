#pragma once
// An action that happens at one moment: it fires on its first step, whatever the
// step's length, and hands the whole step on to what follows it.

#include "axle/actions/Action.h"

namespace axle {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _fired; }
    float leftover() const override { return _leftover; }
    // Instants without an opposite (call-backs) reverse to a copy of themselves, so
    // that a reversed sequence still runs them.
    Action* reverse() const override { return clone(); }

protected:
    ActionInstant() = default;
    virtual void execute() = 0;

private:
    bool _fired = false;
    float _leftover = 0;
};

}  // namespace axle
