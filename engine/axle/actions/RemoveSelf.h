#pragma once
// Removes the target from its parent with clean-up, which stops every action of the
// target, the running one included: steps after it in a sequence never run.

#include "axle/actions/ActionInstant.h"

namespace axle {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override { return create(); }

protected:
    RemoveSelf() = default;
    void execute() override;
};

}  // namespace axle
