#pragma once
// The desktop player's window. The mouse is finger 0 and each finger on a touch
// screen gets the lowest free id from 1; minimising or hiding the window sends
// the app to the background and restoring brings it back; closing sends it to
// the background (the game stores its state there) and quits. Resizing hands
// the new frame size to the view, which keeps the game's resolution policy.
// F12 saves a screenshot. The child lock (Setup::kiosk) fills the screen without
// decorations, ignores closing and quitting, and leaves only through ChildLock's
// gesture followed by the game's own gate.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ChildLock.h"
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
    };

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

    // One pass of run()'s loop without its pacing (tests drive the window with it): handles
    // every pending event, then runs one frame unless the app is away or its loop stopped.
    enum class Pass { Frame, Idle, Closed };
    Pass pumpOnce(Host& host);
    SDL_Window* getSdlWindow() const { return _window; }
    // Tells the recorder of every frame and takes the event log's time from it; null for none.
    void setRecorder(SessionRecorder* recorder) { _recorder = recorder; }

private:
    Window() = default;
    void handle(const SDL_Event& event, Host& host);
    void handleWindowEvent(const SDL_WindowEvent& event);
    axle::Vec2 fromWindow(float x, float y) const;
    int fingerId(SDL_FingerID finger, bool claim);
    void saveScreenshot();
    // The highest N of the files "vroomly-N.png" in `dir` (0 when none).
    static int lastScreenshotIn(const std::filesystem::path& dir);
    // Vsync is on and the display's rate is the game's: presenting paces the frames.
    bool presentKeepsTime() const;
    double interval() const;
    void goAway(Host& host);
    void askToLeave(Host& host);

    Setup _setup;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<FontCache> _measureFonts;
    std::map<SDL_FingerID, int> _fingers;
    std::optional<ChildLock> _lock;  // kiosk only
    bool _mouseDown = false;
    bool _quit = false;
    bool _minimised = false, _hidden = false;  // as the window's events say
    bool _away = false;                        // what the app was last told
    int _shots = 0;
    bool _vsync = false;
    SessionRecorder* _recorder = nullptr;
};

}  // namespace vroomly::player
