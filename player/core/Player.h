#pragma once
// The whole program once the command line is parsed: checks the files, opens
// the event log, configures the engine, loads the game and runs it in a window
// or headless. Returns the exit code.

#include "Options.h"

namespace vroomly::player {

int runPlayer(const Options& options);

}  // namespace vroomly::player
