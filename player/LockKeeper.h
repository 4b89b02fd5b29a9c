#pragma once
// Keeps the child lock's window where the lock put it, whatever acts on it from outside (a
// window manager's move or resize, a program changing its state, another window raised
// above it): full screen on the screen it is on, above every other window, focused. Without
// a window manager nobody honours a full-screen request, so the window sizes itself to the
// screen. X11 only; elsewhere the window manager's own full screen is all there is.

#include <SDL.h>

#include <memory>
#include <string>

namespace vroomly::player {

class LockKeeper {
public:
    // Null when the window is not an X11 one.
    static std::unique_ptr<LockKeeper> attach(SDL_Window* window);
    virtual ~LockKeeper() = default;
    // Looks at the window and undoes whatever moved it from its place; returns what it undid
    // ("" when nothing), in words for the log.
    virtual std::string hold() = 0;
};

}  // namespace vroomly::player
