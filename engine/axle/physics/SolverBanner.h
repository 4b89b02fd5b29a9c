#pragma once
// The distribution's debug build of the physics solver prints a banner on standard output
// the first time a process makes a space. A program whose standard output is data calls
// this first thing: it makes and frees one space with standard output pointed at standard
// error, so the banner lands there and never again.

namespace axle {

void sendSolverBannerToStderr();

}  // namespace axle
