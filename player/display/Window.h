#pragma once
// The desktop player's window. The mouse is finger 0 and each finger on a touch
// screen gets the lowest free id from 1; minimising or hiding the window sends
// the app to the background and restoring brings it back; closing sends it to
// the background (the game stores its state there) and quits. Resizing hands
// the new frame size to the view, which keeps the game's resolution policy.
// F12 saves a screenshot. The game steps by fixed intervals, as many as the real time
// that passed asks (a slow display drops drawn frames, not game time), and a frame is
// drawn only when something shown has changed; a scene that cannot change by itself
// lets the window sleep until input or its next timer. The child lock (Setup::kiosk) fills the screen without
// decorations, above every other window and out of the task bar, holds the keyboard
// (window-manager keys come to the game, which ignores them), shows itself again at
// once when hidden, minimised or left without the keyboard, ignores closing and
// quitting, and leaves only through ChildLock's gesture followed by the game's own gate.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ChildLock.h"
#include "FrameLoop.h"
#include "LockKeeper.h"
#include "Renderer.h"
#include "axle/platform/Application.h"

namespace vroomly::player {

class EventLog;
class Host;
class SessionRecorder;

class Window {
public:
    struct Setup {
        int width = 1136, height = 640;
        std::optional<int> fps;         // default: the game's animation interval
        std::optional<double> seconds;  // quit after this long (smoke runs)
        std::string screenshotsDir;
        Renderer::Resolver resolve;
        bool kiosk = false;
        bool physicsOutlines = false;
        // Seconds of real time, from any start; default: the system's monotonic counter.
        std::function<double()> clock;
    };
    // At most this many game steps per pass: a stall (a debugger, a swapped-out process)
    // costs game time instead of a burst of steps.
    static constexpr int kMaxStepsPerPass = FrameLoop::kMaxStepsPerPass;
    // How often the lock looks at its window when nothing says it changed.
    static constexpr double kHoldCheckSeconds = 0.1;

    // Opens the window with the game's context attributes; null with `error` set on failure.
    static std::unique_ptr<Window> open(const Setup& setup, const axle::GLContextAttrs& attrs, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels (the view's frame size).
    int getPixelWidth() const;
    int getPixelHeight() const;

    // Runs frames until the window closes; returns the exit code.
    int run(Host& host, EventLog* log);

    // One pass of run()'s loop without its waiting (tests drive the window with it): handles
    // every pending event, then, unless the app is away or its loop stopped, runs the game
    // steps the clock asks for since the last pass and draws when anything shown changed.
    // Frame when at least one step ran; Idle when none was due or the app is away or stopped.
    enum class Pass { Frame, Idle, Closed };
    Pass pumpOnce(Host& host);
    SDL_Window* getSdlWindow() const { return _window; }
    // Tells the recorder of every frame and takes the event log's time from it; null for none.
    void setRecorder(SessionRecorder* recorder) { _recorder = recorder; }
    // Frames drawn and presented so far.
    std::uint64_t framesDrawn() const { return _loop ? _loop->framesDrawn() : 0; }
    // Game seconds stepped so far.
    double gameSeconds() const { return _gameSeconds; }

private:
    Window() = default;
    void handle(const SDL_Event& event, Host& host);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void tellPhysicalHeight();
    axle::Vec2 fromWindow(float x, float y) const;
    void saveScreenshot();
    // The highest N of the files "vroomly-N.png" in `dir` (0 when none).
    static int lastScreenshotIn(const std::filesystem::path& dir);
    double interval() const;
    double now() const;
    void step();
    void drawIfChanged();
    void goAway(Host& host);
    // Shows, raises and focuses the window again (the lock).
    void reclaim();
    void askToLeave(Host& host);

    Setup _setup;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<TextMeasurer> _measurer;
    std::optional<FrameLoop> _loop;
    FingerIds _fingers;
    std::optional<ChildLock> _lock;       // kiosk only
    std::unique_ptr<LockKeeper> _keeper;  // the lock's window held in place (X11)
    double _lastHold = -1;                // the clock when the keeper last looked
    bool _holdNow = false;                // something outside has just acted on the window
    bool _mouseDown = false;
    bool _quit = false;
    bool _minimised = false, _hidden = false;  // as the window's events say
    bool _away = false;                        // what the app was last told
    int _shots = 0;
    double _gameSeconds = 0;
    SessionRecorder* _recorder = nullptr;
    EventLog* _log = nullptr;  // while run() runs
};

}  // namespace vroomly::player
