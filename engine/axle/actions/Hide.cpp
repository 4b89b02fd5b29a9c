/*
 * Hides the target in one step; reversing gives a Show rather than a copy.
 */
#include "axle/actions/Hide.h"

#include "axle/actions/Show.h"
#include "axle/core/Node.h"

namespace axle {

Hide* Hide::create() { return adopt(new Hide()); }

Action* Hide::reverse() const { return Show::create(); }

void Hide::execute() { _target->setVisible(false); }

}  // namespace axle
