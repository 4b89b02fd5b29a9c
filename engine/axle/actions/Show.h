#pragma once
// Makes the target visible. Reverses to Hide.

#include "axle/actions/ActionInstant.h"

namespace axle {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    Action* reverse() const override;

protected:
    Show() = default;
    void execute() override;
};

}  // namespace axle
