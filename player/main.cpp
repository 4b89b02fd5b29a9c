#include <iostream>
#include <string>
#include <vector>

#include "ExitCode.h"
#include "Options.h"
#include "Player.h"
#include "axle/physics/SolverBanner.h"

int main(int argc, char** argv) {
    using namespace vroomly::player;
    // Standard output is the caller's (the event log, --help): the solver's banner goes to stderr.
    axle::sendSolverBannerToStderr();
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "vroomly: " << parsed.error << "\n";
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::cout << usage("vroomly");
        return kExitOk;
    }
    return runPlayer(parsed.options);
}
