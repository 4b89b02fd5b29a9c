#pragma once
// Eases out along a quarter sine: full speed at the start, a slow end. Reverses to EaseSineIn.

#include "axle/actions/ActionEase.h"

namespace axle {

class EaseSineOut : public ActionEase {
public:
    // Null when the action is null.
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    explicit EaseSineOut(ActionInterval* action);
};

}  // namespace axle
