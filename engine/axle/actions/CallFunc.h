#pragma once
// Calls a function at one moment. The function may stop or remove its own target, or
// move it to another parent; a sequence it belongs to copes with each.

#include <functional>

#include "axle/actions/ActionInstant.h"

namespace axle {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;

protected:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    void execute() override;

private:
    std::function<void()> _function;
};

}  // namespace axle
