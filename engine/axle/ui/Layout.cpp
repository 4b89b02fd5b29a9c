/*
 * Supplies the panel's factory and its printable name.
 */
#include "axle/ui/Layout.h"

namespace axle {

Layout* Layout::create() { return makeAutoreleased<Layout>(); }

std::string Layout::describe() const { return "Layout(" + getName() + ")"; }

}  // namespace axle
