#pragma once
// Makes the target invisible. Reverses to Show.

#include "axle/actions/ActionInstant.h"

namespace axle {

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    Action* reverse() const override;

protected:
    Hide() = default;
    void execute() override;
};

}  // namespace axle
