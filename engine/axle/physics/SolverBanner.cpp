#include "axle/physics/SolverBanner.h"

#include <chipmunk/chipmunk.h>
#include <unistd.h>

#include <cstdio>

namespace axle {

void sendSolverBannerToStderr() {
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    if (saved < 0) return;
    if (dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) {
        cpSpaceFree(cpSpaceNew());
        // The banner is buffered: it must leave while stdout is still stderr.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
    }
    close(saved);
}

}  // namespace axle
