#pragma once
// The sine eases, one class over three curves; code names them EaseSineIn, EaseSineOut
// and EaseSineInOut. In and Out reverse to each other, InOut to itself.

#include "axle/actions/ActionEase.h"

namespace axle {

enum class SineShape { In, Out, InOut };

template <SineShape Shape>
class EaseSine : public ActionEase {
public:
    // Null when the action is null.
    static EaseSine* create(ActionInterval* action);
    EaseSine* clone() const override;
    ActionEase* reverse() const override;

protected:
    explicit EaseSine(ActionInterval* action);
};

extern template class EaseSine<SineShape::In>;
extern template class EaseSine<SineShape::Out>;
extern template class EaseSine<SineShape::InOut>;

}  // namespace axle
