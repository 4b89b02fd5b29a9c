#include "Window.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "EventLog.h"
#include "ExitCode.h"
#include "GLAttributes.h"
#include "Host.h"
#include "SessionRecorder.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Log.h"
#include "axle/ui/Text.h"

namespace vroomly::player {
namespace {

axle::Engine* engine() { return axle::Engine::getInstance(); }
axle::EventDispatcher* dispatcher() { return engine()->getEventDispatcher(); }

// The icon the package installs, so a task switcher shows it however the game was started.
void setIcon(SDL_Window* window) {
    const std::string file = defaultIconFile();
    SDL_Surface* icon = file.empty() ? nullptr : IMG_Load(file.c_str());
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The mouse's key among the fingers: no touch device's finger has it.
constexpr std::int64_t kMouseKey = -1;

}  // namespace

std::unique_ptr<Window> Window::open(const Setup& setup, const axle::GLContextAttrs& attrs, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (setup.kiosk) {
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The lock ignores SDL's quit event; a signal from a grown-up's terminal still ends the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Otherwise SDL minimises a window that holds the keyboard when Alt+Tab is pressed.
        SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->_setup = setup;
    requestGLAttributes(attrs);
    // The lock asks the window manager to keep it above every other window and out of the task bar.
    Uint32 shape = setup.kiosk ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                     SDL_WINDOW_SKIP_TASKBAR
                               : SDL_WINDOW_RESIZABLE;
    window->_window = SDL_CreateWindow("Vroomly", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, setup.width,
                                       setup.height, shape | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->_window) setIcon(window->_window);
    if (setup.kiosk && window->_window) {
        window->_lock.emplace();
        // Window-manager keys (switching, closing) come to the game, which ignores them.
        SDL_SetWindowKeyboardGrab(window->_window, SDL_TRUE);
    }
    if (window->_window) {
        window->_sdl = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!window->_sdl) window->_sdl = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_ACCELERATED);
        if (!window->_sdl) window->_sdl = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->_sdl) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (window->_lock) window->_keeper = LockKeeper::attach(window->_window);
    window->_renderer = std::make_unique<Renderer>(window->_sdl, setup.resolve);
    window->_renderer->setPhysicsOutlines(setup.physicsOutlines);
    Window* self = window.get();
    window->_loop.emplace(FrameLoop::Game{[self] { return self->interval(); }, [self] { self->step(); },
                                          [] { return engine()->getSecondsToNextChange(); },
                                          [] { return axle::Node::getDrawEpoch(); }});
    window->_loop->start(window->now());
    window->_measurer = TextMeasurer::install(setup.resolve);
    return window;
}

Window::~Window() {
    _measurer.reset();
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::getPixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return w;
}

int Window::getPixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    return h;
}

void Window::tellPhysicalHeight() {
    // What a finger must hit grows on a small screen: the view learns the window's height in
    // millimetres from the display's DPI (0, unknown, when the display does not say).
    axle::View* view = engine()->getView();
    if (!view) return;
    float verticalDpi = 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, nullptr, &verticalDpi) != 0 || verticalDpi <= 0) {
        view->setPhysicalHeight(0);
        return;
    }
    view->setPhysicalHeight(static_cast<float>(h) / verticalDpi * 25.4f);
}

int Window::run(Host& host, EventLog* log) {
    _log = log;
    tellPhysicalHeight();
    const double start = now();
    // Game time starts with the loop: opening the window and launching were not play.
    _loop->start(start);
    while (!_setup.seconds || now() - start < *_setup.seconds) {
        Pass pass = pumpOnce(host);
        if (pass == Pass::Closed) break;
        if (log) log->flush();
        if (host.isInBackground() || !engine()->isAnimating()) {
            // A stopped app draws nothing; sleep until something happens.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        const double wait = _loop->waitAfterPass();
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
    }
    goAway(host);
    // For measuring what an idle window costs (tools/window-cpu.sh).
    axle::log::write(axle::LogPriority::Info, "vroomly",
                     "window: " + std::to_string(framesDrawn()) + " frames drawn in " +
                         std::to_string(static_cast<long>(std::lround(now() - start))) + " s");
    if (log) log->flush();
    _log = nullptr;
    return kExitOk;
}

Window::Pass Window::pumpOnce(Host& host) {
    const double time = now();
    const double real = _loop->beginPass(time, !_away && !host.isInBackground() && engine()->isAnimating());
    if (_log) _log->setTime(_recorder ? _recorder->gameSeconds() : _gameSeconds);
    SDL_Event event;
    while (!_quit && SDL_PollEvent(&event)) handle(event, host);
    // Followed once the queue is empty: a renderer that re-creates the window at start-up
    // hides and shows it, which is no trip away.
    bool away = _minimised || _hidden;
    if (away != _away) {
        _away = away;
        if (away) {
            goAway(host);
        } else {
            host.enterForeground();
        }
    }
    if (_quit) return Pass::Closed;
    // The lock looks at its window whenever something acted on it, and a few times a second
    // for what sends no event (a window raised above it, its place above taken away).
    if (_keeper && (_holdNow || time - _lastHold >= kHoldCheckSeconds)) {
        _holdNow = false;
        _lastHold = time;
        const std::string undone = _keeper->hold();
        if (!undone.empty()) axle::log::write(axle::LogPriority::Info, "vroomly", "child lock: put back " + undone);
    }
    if (host.isInBackground() || !engine()->isAnimating()) {
        _loop->runSteps(false);
        return Pass::Idle;
    }
    // The grown-up's hold is measured in real seconds, whatever the frame rate.
    if (_lock && _lock->advance(real)) askToLeave(host);
    if (_quit) return Pass::Closed;
    const int steps = _loop->runSteps(true);
    if (host.getApplication() && host.getApplication()->isQuitRequested()) _quit = true;
    drawIfChanged();
    return steps > 0 ? Pass::Frame : Pass::Idle;
}

void Window::step() {
    if (_log) _log->setTime(_recorder ? _recorder->gameSeconds() : _gameSeconds);
    engine()->step(static_cast<float>(interval()));
    _gameSeconds += interval();
    if (_recorder) _recorder->frameRan(interval());
}

void Window::drawIfChanged() {
    axle::Scene* scene = engine()->getRunningScene();
    if (!scene || !_loop->needsDrawing()) return;
    _loop->drew();
    _renderer->draw(scene);
    SDL_RenderPresent(_sdl);
}

double Window::now() const {
    if (_setup.clock) return _setup.clock();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Window::askToLeave(Host& host) {
    // The fingers that made the gesture must not press what lies under them when they lift.
    _mouseDown = false;
    _fingers.clear();
    dispatcher()->cancelAllTouches();
    // No gate, no way out: a game that cannot show one keeps the child in.
    if (!host.askGrownUp([this] { _quit = true; }))
        axle::log::write(axle::LogPriority::Error, "vroomly",
                         "child lock: the game showed no gate for a grown-up; the lock stays closed");
}

void Window::goAway(Host& host) {
    // The host cancels the touches down; their later phases must not reach the game.
    _mouseDown = false;
    _fingers.clear();
    if (_lock) _lock->forgetContacts();
    host.enterBackground();
}

double Window::interval() const { return _setup.fps ? 1.0 / *_setup.fps : engine()->getAnimationInterval(); }

void Window::handle(const SDL_Event& event, Host& host) {
    bool live = !host.isInBackground();
    if (_lock && live) {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        _lock->observe(event, w, h);
    }
    switch (event.type) {
        case SDL_QUIT:
            if (!_lock) _quit = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            goAway(host);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            host.enterForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (live && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = true;
                dispatcher()->touchBegan(
                    _fingers.idFor(kMouseKey, true, true),
                    fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (live && _mouseDown && event.motion.which != SDL_TOUCH_MOUSEID)
                dispatcher()->touchMoved(
                    _fingers.idFor(kMouseKey, true, false),
                    fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (live && _mouseDown && event.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = false;
                dispatcher()->touchEnded(
                    _fingers.idFor(kMouseKey, true, false),
                    fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                _fingers.release(kMouseKey);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!live) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            axle::Vec2 point =
                fromWindow(event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h));
            int id = _fingers.idFor(event.tfinger.fingerId, false, event.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (event.type == SDL_FINGERDOWN) dispatcher()->touchBegan(id, point);
            if (event.type == SDL_FINGERMOTION) dispatcher()->touchMoved(id, point);
            if (event.type == SDL_FINGERUP) {
                dispatcher()->touchEnded(id, point);
                _fingers.release(event.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat) saveScreenshot();
            break;
        default:
            break;
    }
}

void Window::reclaim() {
    SDL_RestoreWindow(_window);
    SDL_ShowWindow(_window);
    SDL_RaiseWindow(_window);
    SDL_SetWindowInputFocus(_window);
}

void Window::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimised = false;
            _loop->contentsLost();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            _hidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            _hidden = false;
            _loop->contentsLost();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            _loop->contentsLost();
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _loop->contentsLost();
            if (axle::View* view = engine()->getView())
                view->setFrameSize(
                    axle::Size(static_cast<float>(getPixelWidth()), static_cast<float>(getPixelHeight())));
            tellPhysicalHeight();
            // Drawn before the next step: laid out for the new size now.
            engine()->fitScreen();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!_lock) _quit = true;
            break;
        default:
            break;
    }
    if (_lock && (event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_RESIZED ||
                  event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_RESTORED ||
                  event.event == SDL_WINDOWEVENT_MAXIMIZED || event.event == SDL_WINDOWEVENT_LEAVE))
        _holdNow = true;
    // The lock's window comes straight back when anything hides it or takes its keyboard.
    if (_lock && (event.event == SDL_WINDOWEVENT_MINIMIZED || event.event == SDL_WINDOWEVENT_HIDDEN ||
                  event.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        reclaim();
        _holdNow = true;
        // Whether it is back is what SDL now holds, whatever events are still to come.
        const Uint32 flags = SDL_GetWindowFlags(_window);
        _hidden = (flags & SDL_WINDOW_SHOWN) == 0;
        _minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
    }
}

axle::Vec2 Window::fromWindow(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    float density = ww > 0 ? static_cast<float>(getPixelWidth()) / static_cast<float>(ww) : 1.0f;
    return _renderer->viewport().toDesign(axle::Vec2(x * density, y * density));
}

int Window::lastScreenshotIn(const std::filesystem::path& dir) {
    int last = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        const std::string prefix = "vroomly-", suffix = ".png";
        if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        last = std::max(last, std::stoi(digits));
    }
    return last;
}

void Window::saveScreenshot() {
    std::filesystem::path dir = _setup.screenshotsDir.empty() ? "." : _setup.screenshotsDir;
    // After the shots already there, from earlier runs too: none is overwritten.
    _shots = std::max(_shots, lastScreenshotIn(dir)) + 1;
    std::string path = (dir / ("vroomly-" + std::to_string(_shots) + ".png")).string();
    std::string error;
    // Drawn again: after a present the back buffer's contents are undefined.
    _renderer->draw(engine()->getRunningScene());
    if (_renderer->savePng(path, error)) {
        axle::log::write(axle::LogPriority::Info, "vroomly", "screenshot " + path);
    } else {
        axle::log::write(axle::LogPriority::Warn, "vroomly", error);
    }
}

}  // namespace vroomly::player
