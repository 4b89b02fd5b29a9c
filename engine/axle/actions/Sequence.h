#pragma once
// Runs steps one after another. When a step ends inside a frame, the next starts at
// once with the time left over, so instant steps fire in the frame their time is
// reached and a sequence ends exactly when the sum of its durations has passed.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "axle/actions/ActionInterval.h"

namespace axle {

class Sequence : public ActionInterval {
public:
    // Null when a step is null. A step may appear more than once: steps run one at a time.
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    template <class... Steps>
    static Sequence* create(Steps*... steps) {
        return create(std::initializer_list<FiniteTimeAction*>{steps...});
    }

    const RefVector<FiniteTimeAction>& getSteps() const { return _steps; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return _current >= _steps.size(); }
    float leftover() const override { return isDone() ? _leftover : 0; }
    void update(float t) override { seekTo(t); }
    Sequence* clone() const override;
    // Each step reversed, the last first; null when a step has no reverse.
    Sequence* reverse() const override;

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& steps);

private:
    RefVector<FiniteTimeAction> _steps;
    std::size_t _current = 0;
    float _leftover = 0;
};

}  // namespace axle
