/*
 * Creates the action and, when executed, detaches the target from its parent.
 */
#include "axle/actions/RemoveSelf.h"

#include "axle/core/Node.h"

namespace axle {

RemoveSelf* RemoveSelf::create() { return adopt(new RemoveSelf()); }

void RemoveSelf::execute() { _target->removeFromParentAndCleanup(true); }

}  // namespace axle
