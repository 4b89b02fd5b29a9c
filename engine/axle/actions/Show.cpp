/*
 * Sets the target visible when executed; the reverse is a new Hide.
 */
#include "axle/actions/Show.h"

#include "axle/actions/Hide.h"
#include "axle/core/Node.h"

namespace axle {

Show* Show::create() { return adopt(new Show()); }

Action* Show::reverse() const { return Hide::create(); }

void Show::execute() { _target->setVisible(true); }

}  // namespace axle
