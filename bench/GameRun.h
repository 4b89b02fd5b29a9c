#pragma once
// The game launched in this process on the bundled content, as the player's headless
// runner plays it: simulated clock, seed 1, no settings file, frames of 1/60 s.

#include <memory>
#include <string>

#include "HeadlessRunner.h"
#include "Host.h"
#include "app/GameApplication.h"

namespace axle {
class PhysicsWorld;
}

namespace bench {

class GameRun {
public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Plays a script (a file in bench/scripts, or script text when `isText`); false when it fails.
    bool play(const std::string& script, bool isText = false);
    void frame();
    // The running scene's physics world, or null.
    axle::PhysicsWorld* world() const;
    std::string sceneName() const;

private:
    GameApplication _app;
    vroomly::player::Host _host;
    std::unique_ptr<vroomly::player::HeadlessRunner> _runner;
};

}  // namespace bench
