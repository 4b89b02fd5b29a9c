#pragma once

namespace vroomly::player {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,   // the game could not start or a frame could not be saved
    kExitUsage = 2,    // bad options, unreadable files, malformed script lines
    kExitMissing = 3,  // a target that matches nothing, a scene that never came
};

}  // namespace vroomly::player
