#pragma once
// Runs an action a number of times in a row; each pass starts with the time the
// previous one left over.

#include "axle/actions/ActionInterval.h"

namespace axle {

class Repeat : public ActionInterval {
public:
    // Null when the action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return _passes >= _times; }
    float leftover() const override { return isDone() ? _leftover : 0; }
    void update(float t) override { seekTo(t); }
    Repeat* clone() const override;
    Repeat* reverse() const override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times;
    unsigned _passes = 0;
    float _leftover = 0;
};

}  // namespace axle
