#pragma once
// Runs an action again and again until stopped; each pass starts with the time the
// previous one left over. An action that takes no time runs once per frame.
// It never ends, so it cannot be a step of a sequence.

#include "axle/actions/Action.h"

namespace axle {

class RepeatForever : public Action {
public:
    // Null when the action is null.
    static RepeatForever* create(FiniteTimeAction* action);
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

protected:
    explicit RepeatForever(FiniteTimeAction* action) : _inner(action) {}

private:
    RefPtr<FiniteTimeAction> _inner;
};

}  // namespace axle
