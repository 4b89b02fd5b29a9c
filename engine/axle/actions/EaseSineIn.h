#pragma once
// Eases in along a quarter sine: a slow start, full speed at the end. Reverses to EaseSineOut.

#include "axle/actions/ActionEase.h"

namespace axle {

class EaseSineIn : public ActionEase {
public:
    // Null when the action is null.
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    explicit EaseSineIn(ActionInterval* action);
};

}  // namespace axle
