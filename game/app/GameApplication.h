#pragma once
// The game's application object, created once by the library's entry. It holds no
// game state: it configures the engine at launch and handles background and foreground.

#include "axle/platform/Application.h"

namespace axle {
class Scene;
}

class GameApplication : public axle::Application {
public:
    static constexpr float kDesignWidth = 1136;
    static constexpr float kDesignHeight = 640;

    GameApplication();
    ~GameApplication() override;

    // 8-bit colour and alpha, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs() override;
    // Services, view, frame rate, search paths, readers, music, ad clock, first scene. Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and stores the sound switch.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and applies the stored sound switch.
    void applicationWillEnterForeground() override;
    // The sum gate over the running scene (the settings panel's own gate, on its own).
    bool askGrownUp(std::function<void()> granted) override;

    // The scene that start-up runs first.
    static axle::Scene* createFirstScene();
};
