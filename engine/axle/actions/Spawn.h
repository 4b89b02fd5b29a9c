#pragma once
// Runs actions side by side, all started together; it ends when the longest ends.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "axle/actions/ActionInterval.h"

namespace axle {

class Spawn : public ActionInterval {
public:
    // Null when an action is null. An action given twice runs twice, as a clone.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Actions>
    static Spawn* create(Actions*... actions) {
        return create(std::initializer_list<FiniteTimeAction*>{actions...});
    }

    const RefVector<FiniteTimeAction>& getActions() const { return _actions; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return _unfinished == 0; }
    float leftover() const override { return isDone() ? _leftover : 0; }
    void update(float t) override { seekTo(t); }
    Spawn* clone() const override;
    // Each action reversed, the shorter ones delayed so that all end together again.
    Spawn* reverse() const override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

private:
    RefVector<FiniteTimeAction> _actions;
    std::size_t _unfinished = 0;
    float _leftover = 0;
};

}  // namespace axle
