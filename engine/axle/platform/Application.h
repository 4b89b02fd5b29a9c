#pragma once
// The application object a game provides. A host (the desktop player, the
// headless runner, a test) loads the game, calls its entry (which creates the
// one Application), then drives it: context attributes, launch, frames,
// background and foreground.

#include <functional>
#include <string>

namespace axle {

// Bits per channel of the drawing surface the game asks for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    bool operator==(const GLContextAttrs&) const = default;
};

class Application {
public:
    // The symbol a host looks up in the game library and calls once, before the first frame.
    static constexpr const char* kEntrySymbol = "axle_app_main";

    virtual ~Application();
    // The most recently created application, or null.
    static Application* getInstance();

    // Before the surface is made: the game records the attributes it wants.
    virtual void initGLContextAttrs() {}
    // After the engine is ready: the game sets itself up and runs its first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // A host wants a grown-up's consent (to leave a child lock): the game shows its own gate
    // and calls `granted` once, when a grown-up passes it. False: the game has no gate to show.
    virtual bool askGrownUp(std::function<void()> granted) {
        (void)granted;
        return false;
    }

    // The game asks to end the program (a grown-up chose to stop for the day). A host that can
    // end it does so after the frame; one that cannot (a web page) leaves the game where it is.
    void requestQuit() { _quitRequested = true; }
    bool isQuitRequested() const { return _quitRequested; }

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

protected:
    Application();

private:
    bool _quitRequested = false;
};

}  // namespace axle
