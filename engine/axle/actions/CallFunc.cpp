/*
 * Wraps a function as an instant action; an empty function is skipped and the step still passes
 * on.
 */
#include "axle/actions/CallFunc.h"

namespace axle {

CallFunc* CallFunc::create(std::function<void()> function) { return adopt(new CallFunc(std::move(function))); }

CallFunc* CallFunc::clone() const { return create(_function); }

void CallFunc::execute() {
    if (_function) _function();
}

}  // namespace axle
