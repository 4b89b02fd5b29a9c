#pragma once
// Eases in and out along a half cosine: slow at both ends.

#include "axle/actions/ActionEase.h"

namespace axle {

class EaseSineInOut : public ActionEase {
public:
    // Null when the action is null.
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    explicit EaseSineInOut(ActionInterval* action);
};

}  // namespace axle
