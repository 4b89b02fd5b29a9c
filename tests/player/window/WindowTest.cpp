// The player's window on SDL's off-screen driver, in process: real SDL events are pushed
// into its queue and the window's own loop handles them, with the test game loaded the
// way the player loads it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EventLog.h"
#include "Host.h"
#include "Options.h"
#include "PlayerRun.h"
#include "SessionRecorder.h"
#include "Target.h"
#include "Viewport.h"
#include "Window.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/platform/Clock.h"
#include "axle/platform/Log.h"
#include "axle/platform/Random.h"
#include "axle/platform/Settings.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"
#include "axle/ui/TextureCache.h"

namespace vroomly::player {
namespace {

// One call of the fixture's touch listener, with the position in design points.
struct Seen {
    std::string phase;
    int id;
    axle::Vec2 at;
};

// Lets GoogleTest print a whole list of touches when the counts differ.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << seen.phase << " " << seen.id << " (" << seen.at.x << ", " << seen.at.y << ")";
}

void expectSeen(const std::vector<Seen>& seen, const std::vector<Seen>& expected) {
    // Fatal, since the loop indexes both lists. It leaves only this helper, not the calling test.
    ASSERT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, expected[i].phase) << i;
        EXPECT_EQ(seen[i].id, expected[i].id) << i;
        // Half a point of slack absorbs the float error of going from window fractions to points.
        EXPECT_NEAR(seen[i].at.x, expected[i].at.x, 0.5f) << i;
        EXPECT_NEAR(seen[i].at.y, expected[i].at.y, 0.5f) << i;
    }
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A real display's driver where one is given (the relayout's pictures need its resizing).
        const char* driver = std::getenv("VROOMLY_WINDOW_DRIVER");
        setenv("SDL_VIDEODRIVER", driver ? driver : "offscreen", 1);
        _dir =
            std::filesystem::temp_directory_path() / ("vroomly-window-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
        Options options;
        options.headless = true;  // no desktop opener for the test game's addresses
        options.content = VROOMLY_CONTENT_DIR;
        options.settings = (_dir / "settings.xml").string();
        options.lang = "en";
        Host::configure(options);
        _recorder = axle::log::addRecorder([this](const axle::LogLine& line) {
            if (line.tag == "test") lines.push_back(line.text);
        });
        _observer = axle::Settings::getInstance()->addObserver(
            [this](const std::string& key, const std::string& value) { stored.push_back(key + "=" + value); });
    }

    // The window goes before the host that served it, the callbacks after both, and the folder
    // last, when nothing is left to write to it.
    void TearDown() override {
        _window.reset();
        _host.shutdown();
        axle::log::removeRecorder(_recorder);
        axle::Settings::getInstance()->removeObserver(_observer);
        std::filesystem::remove_all(_dir);
    }

    static Window::Setup kioskSetup() {
        Window::Setup setup;
        setup.kiosk = true;
        return setup;
    }

    // Loads `library`, opens the window, runs `beforeLaunch` and launches the game in it; every
    // touch is recorded.
    void open(const std::string& library = VROOMLY_TEST_GAME, Window::Setup setup = {},
              const std::function<void()>& beforeLaunch = {}) {
        std::string error;
        ASSERT_TRUE(_host.load(library, error)) << error;
        axle::GLContextAttrs attrs = _host.requestContextAttributes();
        // Real time passes only as the test says: a pass a frame of the game, unless it says otherwise.
        setup.clock = [this] { return clock; };
        _window = Window::open(setup, attrs, error);
        ASSERT_TRUE(_window) << error;
        if (beforeLaunch) beforeLaunch();
        ASSERT_TRUE(_host.launch(_window->getPixelWidth(), _window->getPixelHeight()));
        auto* listener = axle::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](axle::Touch* t) {
            seen.push_back({"began", t->getId(), t->getLocation()});
            return true;
        };
        listener->onTouchMoved = [this](axle::Touch* t) { seen.push_back({"moved", t->getId(), t->getLocation()}); };
        listener->onTouchEnded = [this](axle::Touch* t) { seen.push_back({"ended", t->getId(), t->getLocation()}); };
        listener->onTouchCancelled = [this](axle::Touch* t) {
            seen.push_back({"cancelled", t->getId(), t->getLocation()});
        };
        axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
        // The window's own start-up events.
        pump();
        lines.clear();
    }

    // One pass after `seconds` of real time.
    Window::Pass pump(double seconds = 1.0 / 60) {
        clock += seconds;
        return _window->pumpOnce(_host);
    }

    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        // SDL returns 1 for a queued event, 0 for one that a filter dropped and a negative number
        // on error, so anything but 1 means that the test's input was lost.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The position is a fraction of the window, from (0, 0) at the top left to (1, 1) at the
    // bottom right.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = SDL_GetWindowID(_window->getSdlWindow());
        push(event);
    }
    void mouseButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(_window->getSdlWindow());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    // The motion event's button state stays 0, so the window has to remember from the button
    // events whether the mouse is pressed.
    void mouseMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(_window->getSdlWindow());
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }
    void keyEvent(Uint32 type, SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(_window->getSdlWindow());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        // Derived from the key code through the current layout, so the event carries both codes as
        // a real key press does.
        event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        event.key.keysym.mod = modifiers;
        push(event);
    }
    // Press and release are queued together, so one pump handles both.
    void key(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
        keyEvent(SDL_KEYDOWN, code, modifiers);
        keyEvent(SDL_KEYUP, code, modifiers);
    }
    // The two numbers carry the new width and height for size events and stay 0 for the others.
    void windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(_window->getSdlWindow());
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        push(event);
    }

    std::uint64_t frames() const { return axle::Engine::getInstance()->getTotalFrames(); }
    const std::filesystem::path& dir() const { return _dir; }
    std::string file(const std::string& name) const { return (_dir / name).string(); }

    double clock = 0;  // the window's real time
    std::vector<Seen> seen;
    std::vector<std::string> lines;   // the test game's log lines
    std::vector<std::string> stored;  // settings written, "key=value"
    Host _host;
    // Declared after the host, so it would be destroyed first even without TearDown.
    std::unique_ptr<Window> _window;

private:
    std::filesystem::path _dir;
    int _recorder = 0, _observer = 0;
};

// The window opens at 1136x640 pixels and the test game keeps a fixed height of 640 points,
// so a pixel is a point here, with y flipped.
TEST_F(WindowTest, FingersBecomeTouchesOfTheirOwn) {
    open();
    // Traced: x is 0.25 * 1136 = 284 and y is (1 - 0.25) * 640 = 480.
    finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 502, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 502, 0.5f, 0.75f);
    finger(SDL_FINGERMOTION, 501, 0.125f, 0.125f);
    // Lifting this finger frees id 1, which is why 503 appears as touch 1 below while 502 keeps id
    // 2.
    finger(SDL_FINGERUP, 501, 0.125f, 0.125f);
    // A new finger takes the lowest free id; the other finger is still down.
    finger(SDL_FINGERDOWN, 503, 0.0f, 1.0f);
    finger(SDL_FINGERUP, 502, 0.5f, 0.75f);
    finger(SDL_FINGERUP, 503, 0.0f, 1.0f);
    // Phases of a finger that is not down are dropped.
    finger(SDL_FINGERMOTION, 504, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 504, 0.5f, 0.5f);
    // All ten events are handled in a single pass, in the order they were queued.
    EXPECT_EQ(pump(), Window::Pass::Frame);
    expectSeen(seen, {{"began", 1, {284, 480}},
                      {"began", 2, {852, 320}},
                      {"moved", 2, {568, 160}},
                      {"moved", 1, {142, 560}},
                      {"ended", 1, {142, 560}},
                      {"began", 1, {0, 0}},
                      {"ended", 2, {568, 160}},
                      {"ended", 1, {0, 0}}});
    // With every finger lifted, the dispatcher must not be left holding a touch.
    EXPECT_EQ(axle::Engine::getInstance()->getEventDispatcher()->getTouchCount(), 0u);
}

TEST_F(WindowTest, TheMouseIsFingerZeroWhilePressed) {
    open();
    // This motion and the last one happen with no button pressed, so five mouse events give only
    // three touches.
    mouseMotion(100, 100);
    mouseButton(SDL_MOUSEBUTTONDOWN, 200, 140);
    mouseMotion(300, 240);
    mouseButton(SDL_MOUSEBUTTONUP, 310, 250);
    mouseMotion(400, 400);
    pump();
    expectSeen(seen, {{"began", 0, {200, 500}}, {"moved", 0, {300, 400}}, {"ended", 0, {310, 390}}});
}

// The pad of the test game logs the touches that start on it, in design points.
TEST_F(WindowTest, TouchesReachTheGame) {
    open();
    // Works back from the design point (100, 500): that is 140 pixels below the top, and 140 / 640
    // = 0.21875.
    finger(SDL_FINGERDOWN, 7, 100.0f / 1136, (640.0f - 500) / 640);
    finger(SDL_FINGERUP, 7, 100.0f / 1136, (640.0f - 500) / 640);
    pump();
    EXPECT_EQ(lines, (std::vector<std::string>{"pad began 1 100,500", "pad ended 1 100,500"}));
}

// Window managers tell of a new size with either event (SDL adds the second to the first).
class WindowResizeTest : public WindowTest, public ::testing::WithParamInterface<Uint8> {};

TEST_P(WindowResizeTest, KeepsTheHeightAndMapsTouchesOnTheNewSize) {
    open();
    axle::Engine* engine = axle::Engine::getInstance();
    // Resizing queues SDL's own window events. They are flushed on the next line so that only the
    // event under test can tell the window of its new size.
    SDL_SetWindowSize(_window->getSdlWindow(), 800, 400);
    SDL_FlushEvent(SDL_WINDOWEVENT);
    windowEvent(GetParam(), 800, 400);
    pump();
    ASSERT_EQ(_window->getPixelWidth(), 800);
    EXPECT_FLOAT_EQ(engine->getView()->getFrameSize().width, 800);
    EXPECT_FLOAT_EQ(engine->getView()->getFrameSize().height, 400);
    EXPECT_FLOAT_EQ(engine->getVisibleSize().height, 640);
    // 400 pixels show 640 points, so a pixel is 1.6 points and 800 pixels are 1280.
    EXPECT_FLOAT_EQ(engine->getVisibleSize().width, 1280);

    finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    // The bottom right corner of the new size must map to (1280, 0); a mapping that still used the
    // old size would miss it.
    mouseButton(SDL_MOUSEBUTTONDOWN, 800, 400);
    pump();
    expectSeen(seen, {{"began", 1, {640, 480}}, {"began", 0, {1280, 0}}});
}

// The same test runs once for each event type, since either may be the only one to arrive.
INSTANTIATE_TEST_SUITE_P(Events, WindowResizeTest,
                         ::testing::Values(SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED));

// The shipped game: a window resized to another shape draws the menu and a level as a window
// opened at that shape does, in the middle of play.
class WindowRelayoutTest : public WindowTest {
protected:
    struct Shots {
        std::string menu, level;
    };

    void resize(int width, int height) {
        SDL_SetWindowSize(_window->getSdlWindow(), width, height);
        // The X server takes its time; its own events say the same as the one pushed here.
        for (int i = 0; i < 50 && _window->getPixelWidth() != width; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        SDL_FlushEvent(SDL_WINDOWEVENT);
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
    }
    std::string shoot(const std::filesystem::path& shots, const char* name) {
        key(SDLK_F12);
        pump();
        std::filesystem::path taken = shots / ("vroomly-" + std::to_string(++_taken) + ".png");
        std::filesystem::path kept = shots / name;
        std::filesystem::rename(taken, kept);
        return kept.string();
    }
    // Opened at `width` x `height`; when `turn`, turned to 2400x1080 for the menu's picture, back
    // for play, and to 2400x1080 again in the level (else kept as it is, frame for frame).
    Shots play(int width, int height, bool turn) {
        const std::filesystem::path shots = dir() / (turn ? "turned" : "opened");
        std::filesystem::create_directories(shots);
        _taken = 0;
        Window::Setup setup;
        setup.width = width;
        setup.height = height;
        setup.screenshotsDir = shots.string();
        open(VROOMLY_GAME_LIB, setup);
        for (int i = 0; i < 60; ++i) pump();
        if (turn) resize(2400, 1080);
        pump();
        Shots taken;
        taken.menu = shoot(shots, "menu.png");
        // Play opens the taxi level, made at the first size, turned while its plane lands.
        if (turn) resize(width, height);
        pump();
        axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
        auto play = Target::parse("BtnPlay");
        auto at = play ? play->resolve(scene) : std::nullopt;
        EXPECT_TRUE(at) << "no play button";
        if (!at) return taken;
        axle::Vec2 pixel = Viewport::current(_window->getPixelWidth(), _window->getPixelHeight()).toPixels.apply(*at);
        mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        pump();
        mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        for (int i = 0; i < 60; ++i) pump();
        if (turn) resize(2400, 1080);
        pump();
        taken.level = shoot(shots, "level.png");
        _window.reset();
        _host.shutdown();
        return taken;
    }

    // The share of pixels off by more than 40 in a channel.
    static double offShare(const std::string& a, const std::string& b) {
        SDL_Surface* sa = IMG_Load(a.c_str());
        SDL_Surface* sb = IMG_Load(b.c_str());
        double share = 1;
        if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
            SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
            long off = 0;
            for (int y = 0; y < ca->h; ++y) {
                const auto* ra = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
                const auto* rb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
                for (int x = 0; x < ca->w * 4; x += 4)
                    if (std::abs(ra[x] - rb[x]) > 40 || std::abs(ra[x + 1] - rb[x + 1]) > 40 ||
                        std::abs(ra[x + 2] - rb[x + 2]) > 40)
                        ++off;
            }
            share = static_cast<double>(off) / (ca->w * ca->h);
            SDL_FreeSurface(ca);
            SDL_FreeSurface(cb);
        }
        if (sa) SDL_FreeSurface(sa);
        if (sb) SDL_FreeSurface(sb);
        return share;
    }

private:
    int _taken = 0;
};

TEST_F(WindowRelayoutTest, AResizedWindowDrawsTheMenuAndALevelAsOneOpenedAtThatSize) {
    // SDL's off-screen driver keeps its first drawing size: this needs an X server (Xvfb).
    if (!std::getenv("VROOMLY_WINDOW_DRIVER")) GTEST_SKIP() << "runs on Xvfb: -DVROOMLY_DISPLAY_TESTS=ON";
    const Shots turned = play(1024, 768, true);
    const Shots opened = play(2400, 1080, false);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const double menu = offShare(turned.menu, opened.menu);
    const double level = offShare(turned.level, opened.level);
    std::printf("pixels off: menu %.4f, taxi level %.4f\n", menu, level);
    EXPECT_LT(menu, 0.01);
    EXPECT_LT(level, 0.01);
}

// The event that takes the window away and the one that brings it back.
struct Trip {
    Uint8 away, back;
};

class WindowTripTest : public WindowTest, public ::testing::WithParamInterface<Trip> {};

TEST_P(WindowTripTest, SendsTheAppAwayAndCancelsItsTouches) {
    open();
    finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    // Delivers both touches before the trip, so there is something to cancel.
    pump();
    windowEvent(GetParam().away);
    EXPECT_EQ(pump(), Window::Pass::Idle);
    // Read after the idle pass; the counter must stand still until the window returns.
    std::uint64_t stopped = frames();
    EXPECT_TRUE(_host.isInBackground());
    EXPECT_EQ(lines.back(), "background");
    // Away: no frames, no touches.
    finger(SDL_FINGERDOWN, 10, 0.5f, 0.5f);
    // The mouse is released while the app is away. No "ended" may follow, because its touch was
    // already cancelled.
    mouseButton(SDL_MOUSEBUTTONUP, 10, 10);
    EXPECT_EQ(pump(), Window::Pass::Idle);
    EXPECT_EQ(frames(), stopped);

    windowEvent(GetParam().back);
    EXPECT_EQ(pump(), Window::Pass::Frame);
    EXPECT_FALSE(_host.isInBackground());
    EXPECT_EQ(lines.back(), "foreground");
    // Exactly one more frame: the time spent away is not made up for.
    EXPECT_EQ(frames(), stopped + 1);
    // The fingers cancelled on the way out end nothing when they lift, and ids start over.
    finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONUP, 10, 10);
    finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    // The two lifts add nothing, and finger 11 gets id 1 again, so the list ends with a single new
    // "began".
    pump();
    expectSeen(seen, {{"began", 1, {568, 320}},
                      {"began", 0, {10, 630}},
                      {"cancelled", 0, {10, 630}},
                      {"cancelled", 1, {568, 320}},
                      {"began", 1, {568, 320}}});
}

INSTANTIATE_TEST_SUITE_P(MinimiseOrHide, WindowTripTest,
                         ::testing::Values(Trip{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                           Trip{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}));

// The window's start-up (a renderer may re-create the window, hiding and showing it) is no trip away.
// F12 numbers its screenshots after those already in the folder, from an earlier run too.
TEST_F(WindowTest, ScreenshotsAreNumberedAfterThoseInTheFolder) {
    const std::filesystem::path shots = dir() / "shots";
    std::filesystem::create_directories(shots);
    // Only names of the form vroomly-number.png count. The highest of those is 12, so 13 comes
    // next: the gap after 3 is not filled, and neither the "x" nor the 99 of another file type
    // matters.
    for (const char* name : {"vroomly-3.png", "vroomly-12.png", "vroomly-x.png", "vroomly-99.jpg"})
        std::ofstream(shots / name) << "earlier";
    Window::Setup setup;
    setup.screenshotsDir = shots.string();
    open(VROOMLY_TEST_GAME, setup);
    // Each press gets a pass of its own, so the second number is chosen when the first picture is
    // already in the folder.
    for (int i = 0; i < 2; ++i) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = SDL_GetWindowID(_window->getSdlWindow());
        key.key.keysym.sym = SDLK_F12;
        push(key);
        pump();
    }
    // The planted files hold the seven letters of "earlier", so more than 100 bytes means that a
    // new picture was written.
    EXPECT_TRUE(std::filesystem::file_size(shots / "vroomly-13.png") > 100);
    EXPECT_TRUE(std::filesystem::file_size(shots / "vroomly-14.png") > 100);
    // The old picture with the highest number must still have its own content.
    std::ifstream earlier(shots / "vroomly-12.png");
    std::string text;
    earlier >> text;
    EXPECT_EQ(text, "earlier");
}

TEST_F(WindowTest, OpeningIsNoTripAway) {
    open();
    // A window that took itself to be away would return Idle here.
    EXPECT_EQ(pump(), Window::Pass::Frame);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "background"), 0);
}

// The real game stores its sound switch when it goes away.
TEST_F(WindowTest, ARecordedSessionReplaysHeadlessToTheSameEventLog) {
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<EventLog> log;
    // Recording starts from the callback, because it needs the window's size but has to be in
    // place before the launch.
    open(VROOMLY_TEST_GAME, {}, [&] {
        std::string error;
        // SetUp's options carry no seed, so it is set here. It must equal the 42 in the recorder's
        // setup and in the replay.
        axle::Random::setSeed(42);
        recorder = SessionRecorder::open(
            {file("session.script"), 42, 1700000000, _window->getPixelWidth(), _window->getPixelHeight()}, error);
        ASSERT_TRUE(recorder) << error;
        log = EventLog::open(file("window.jsonl"), error);
        ASSERT_TRUE(log) << error;
        log->attach();
        recorder->attach(_host, log.get());
        _window->setRecorder(recorder.get());
    });
    // An ASSERT inside the callback leaves only the callback, so the test checks here that both
    // objects were made.
    ASSERT_TRUE(recorder && log);
    // As the window's own loop does: the log's time comes from the recorder.
    auto run = [&](int passes) {
        for (int i = 0; i < passes; ++i) {
            log->setTime(recorder->gameSeconds());
            pump();
            log->flush();
        }
    };

    run(5);
    // A button of the test game (its tap stores a setting) and its pad (every phase logged), two fingers at once.
    mouseButton(SDL_MOUSEBUTTONDOWN, 260, 330);
    mouseButton(SDL_MOUSEBUTTONUP, 260, 330);
    run(3);
    // In points, finger 7 moves from (113.6, 480) to (170.4, 448), inside the pad all the way,
    // while finger 8 comes and goes beside it.
    finger(SDL_FINGERDOWN, 7, 0.1f, 0.25f);
    run(2);
    finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f);
    finger(SDL_FINGERMOTION, 7, 0.15f, 0.3f);
    run(1);
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    run(30);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // finger 7 is still down: the trip away cancels it
    run(3);
    // A pause in real time that must leave no trace in the replayed log.
    SDL_Delay(100);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    run(10);
    mouseButton(SDL_MOUSEBUTTONDOWN, 800, 330);
    mouseButton(SDL_MOUSEBUTTONUP, 800, 330);
    run(20);
    // Recorder before log, because it was given a pointer to it; resetting both also finishes the
    // files that are read below.
    recorder.reset();
    log->detach();
    log.reset();

    std::string script = testing::slurp(file("session.script"));
    EXPECT_EQ(
        script.rfind("# Recorded in the window: vroomly --headless --seed 42 --epoch 1700000000 --size 1136x640", 0),
        0u)
        << script;
    testing::PlayerSandbox sandbox;
    // The player runs as a process of its own and gets the same bundled content as the window had,
    // not the sandbox's.
    testing::PlayerRun replay = sandbox.run({"--headless", "--content", VROOMLY_CONTENT_DIR, "--seed", "42", "--epoch",
                                             "1700000000", "--size", "1136x640", "--lang", "en", "--script",
                                             file("session.script"), "--events", sandbox.path("replay.jsonl")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err << script;
    std::string recorded = testing::slurp(file("window.jsonl"));
    // Rules out a match between two logs in which nothing happened.
    EXPECT_NE(recorded.find("pad moved 1"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\"background\""), std::string::npos) << recorded;
    EXPECT_EQ(testing::slurp(sandbox.path("replay.jsonl")), recorded) << script;
}

TEST_F(WindowTest, TheGameStoresItsSoundSwitchWhenMinimised) {
    open(VROOMLY_GAME_LIB);
    for (int i = 0; i < 3; ++i) pump();
    // Settings written while the game started are dropped, so the check below sees only what
    // minimising stores.
    stored.clear();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(pump(), Window::Pass::Idle);
    // Compares the whole list, so a second or different write during the trip would fail too.
    EXPECT_EQ(stored, (std::vector<std::string>{"isSoundDisabled=false"}));
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(pump(), Window::Pass::Frame);
}

// The game steps by its fixed interval as often as real time asks, at most a few steps a pass.
TEST_F(WindowTest, TheGameKeepsToTheClock) {
    struct Case {
        const char* name;
        double seconds;  // real time before the pass
        int steps;
    };
    const std::vector<Case> cases{
        {"a frame of a 60 Hz display", 1.0 / 60, 1},
        {"a frame of a 30 Hz display", 1.0 / 30, 2},
        {"a frame of a 20 Hz display", 1.0 / 20, 3},
        {"half a frame", 0.5 / 60, 0},
        {"the other half", 0.5 / 60, 1},
        {"a stall", 10, Window::kMaxStepsPerPass},
        {"the frame after a stall", 1.0 / 60, 1},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = frames();
        pump(c.seconds);
        EXPECT_EQ(frames() - before, static_cast<std::uint64_t>(c.steps));
    }
    // 40 s at 24 frames a second: game time keeps to real time.
    const double start = _window->gameSeconds();
    for (int i = 0; i < 40 * 24; ++i) pump(1.0 / 24);
    EXPECT_NEAR(_window->gameSeconds() - start, 40, 1.0 / 60);
}

// A frame is drawn when something shown changed, and not otherwise.
TEST_F(WindowTest, DrawsOnlyWhatChanged) {
    open();
    for (int i = 0; i < 5; ++i) pump();
    const std::uint64_t settled = _window->framesDrawn();
    for (int i = 0; i < 30; ++i) pump();
    EXPECT_EQ(_window->framesDrawn(), settled);
    struct Change {
        const char* name;
        std::function<void(axle::Node*)> apply;
    };
    const std::vector<Change> changes{
        {"moved", [](axle::Node* n) { n->setPosition(n->getPosition() + axle::Vec2(1, 0)); }},
        {"hidden", [](axle::Node* n) { n->setVisible(false); }},
        {"shown", [](axle::Node* n) { n->setVisible(true); }},
        {"faded", [](axle::Node* n) { n->setOpacity(100); }},
        {"tinted",
         [](axle::Node* n) {
             n->setColor(axle::Color3B{10, 20, 30});
         }},
        {"a child added", [](axle::Node* n) { n->addChild(axle::Node::create(), 0, "added"); }},
        {"a child removed", [](axle::Node* n) { n->removeChildByName("added"); }},
    };
    axle::Node* node = axle::Engine::getInstance()->getRunningScene()->getChildren().raw().front();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = _window->framesDrawn();
        c.apply(node);
        pump();
        pump();
        EXPECT_EQ(_window->framesDrawn(), before + 1);
    }
    // Lost contents are drawn again.
    const std::uint64_t before = _window->framesDrawn();
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    pump();
    EXPECT_EQ(_window->framesDrawn(), before + 1);
}

class WindowCloseTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a request to close the window and once with SDL's request to quit the
// application.
TEST_P(WindowCloseTest, QuitsAfterTheBackground) {
    open();
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    if (GetParam()) {
        windowEvent(SDL_WINDOWEVENT_CLOSE);
    } else {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
    }
    // Uses the window's full loop instead of single passes. The closing event is already queued,
    // so the loop ends by itself, and 0 is the exit code.
    EXPECT_EQ(_window->run(_host, nullptr), 0);
    EXPECT_TRUE(_host.isInBackground());
    EXPECT_EQ(lines.back(), "background");
    // The finger that was still down is cancelled, not ended, so closing the window presses
    // nothing in the game.
    expectSeen(seen, {{"began", 1, {568, 320}}, {"cancelled", 1, {568, 320}}});
}

INSTANTIATE_TEST_SUITE_P(WindowOrApp, WindowCloseTest, ::testing::Bool());

}  // namespace
}  // namespace vroomly::player

namespace vroomly::player {
namespace {

class ChildLockTest : public WindowTest {
protected:
    // Two hundredths of the window in from an edge, used for both axes to place a finger in a
    // corner.
    static constexpr float kNear = 0.02f, kFar = 0.98f;

    // Runs frames for `seconds`; true as soon as the window closes.
    bool runFor(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame)
            if (pump() == Window::Pass::Closed) return true;
        return false;
    }
    void down(SDL_FingerID id, float x, float y) { finger(SDL_FINGERDOWN, id, x, y); }
    void up(SDL_FingerID id, float x, float y) { finger(SDL_FINGERUP, id, x, y); }
    // Two opposite corners held 3 s, then let go; true when the window closed meanwhile.
    bool askToLeave() {
        down(1, kFar, kNear);
        down(2, kNear, kFar);
        bool closed = runFor(3.1);
        up(1, kFar, kNear);
        up(2, kNear, kFar);
        return closed || runFor(0.2);
    }
    // The game's content copied into the test's folder, changed by `change`, as the content.
    void useChangedContent(const std::function<void(const std::filesystem::path&)>& change) {
        const std::filesystem::path content = dir() / "content";
        std::filesystem::copy(VROOMLY_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        change(content);
        Options options;
        options.headless = true;
        options.content = content.string();
        options.settings = file("settings.xml");
        options.lang = "en";
        Host::configure(options);
    }
    std::vector<std::string> errorsSaid() const {
        std::vector<std::string> said;
        for (const axle::LogLine& line : _said)
            if (line.priority == axle::LogPriority::Error) said.push_back(line.text);
        return said;
    }
    void SetUp() override {
        WindowTest::SetUp();
        _sayer = axle::log::addRecorder([this](const axle::LogLine& line) { _said.push_back(line); });
    }
    void TearDown() override {
        axle::log::removeRecorder(_sayer);
        WindowTest::TearDown();
        // A changed content's files and pictures must not outlive it.
        axle::SceneReader::clearCache();
        axle::TextureCache::shared().removeUnusedTextures();
    }

private:
    std::vector<axle::LogLine> _said;
    int _sayer = 0;
};

bool saidWith(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The lock never opens without a gate: a game that shows none, a gate that cannot be built and
// a gate that cannot draw its sum all keep it closed, and the log says why.
TEST_F(ChildLockTest, WithoutAGateTheLockStaysClosed) {
    setenv("TEST_GAME_NO_GATE", "1", 1);
    open(VROOMLY_TEST_GAME, kioskSetup());
    EXPECT_FALSE(askToLeave());
    EXPECT_FALSE(runFor(1));
    unsetenv("TEST_GAME_NO_GATE");
    EXPECT_TRUE(saidWith(errorsSaid(), "the lock stays closed"));
}

TEST_F(ChildLockTest, AGateThatCannotBeBuiltKeepsTheLockClosed) {
    useChangedContent([](const std::filesystem::path& content) {
        const std::filesystem::path gate = content / "res/Shared/CalculatorLayer.json";
        std::string text = vroomly::testing::slurp(gate.string());
        // Its class renamed: the menu still builds it (as its base kind), but it is no gate.
        const std::string root = "\"class\": \"CalculatorLayer\"";
        const std::size_t at = text.find(root);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, root.size(), "\"class\": \"PinPad\"");
        std::ofstream(gate) << text;
    });
    open(VROOMLY_GAME_LIB, kioskSetup());
    EXPECT_FALSE(runFor(0.5));
    EXPECT_FALSE(askToLeave());
    EXPECT_FALSE(runFor(1));
    EXPECT_TRUE(saidWith(errorsSaid(), "the sum gate could not be built from Shared/CalculatorLayer.csb"));
    EXPECT_TRUE(saidWith(errorsSaid(), "the lock stays closed"));
}

TEST_F(ChildLockTest, AGateThatCannotDrawItsSumKeepsTheLockClosed) {
    useChangedContent(
        [](const std::filesystem::path& content) { std::filesystem::remove(content / "res/MenuScene/sum_7.png"); });
    open(VROOMLY_GAME_LIB, kioskSetup());
    EXPECT_FALSE(runFor(0.5));
    EXPECT_FALSE(askToLeave());
    EXPECT_FALSE(runFor(1));
    EXPECT_TRUE(saidWith(errorsSaid(), "the sum gate cannot draw its sum: picture MenuScene/sum_7.png is missing"));
    EXPECT_TRUE(saidWith(errorsSaid(), "the lock stays closed"));
}

// The gate's sum and typed digits are pictures of its own: with no font at all they show.
TEST_F(ChildLockTest, TheGateDrawsItsSumWithoutAFont) {
    open(VROOMLY_GAME_LIB, kioskSetup());
    EXPECT_FALSE(runFor(0.5));
    EXPECT_FALSE(askToLeave());
    axle::Node* gate = nullptr;
    for (axle::Node* child : axle::Engine::getInstance()->getRunningScene()->getChildren())
        if (child->getName() == "CalculatorLayer") gate = child;
    ASSERT_NE(gate, nullptr);
    axle::Node* pad = gate->getChildByName("BG");
    auto* sample = dynamic_cast<axle::Text*>(pad->getChildByName("SampleLb"));
    axle::Node* pictures = pad->getChildByName("SampleLbPictures");
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(pictures, nullptr);
    EXPECT_FALSE(sample->isVisible()) << "the sum would be drawn with a font";
    std::string shown;
    for (axle::Node* glyph : pictures->getChildren()) {
        auto* sprite = dynamic_cast<axle::Sprite*>(glyph);
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->getTexture() && sprite->getTexture()->hasSize());
        const std::string path = sprite->getTexture()->getPath();
        const std::string name = path.substr(path.find("sum_") + 4, path.size() - path.find("sum_") - 8);
        shown += name == "plus" ? "+" : name == "equals" ? "=" : name;
    }
    std::string expected = sample->getString();
    expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
    EXPECT_EQ(shown, expected);
}

TEST_F(ChildLockTest, FillsTheScreenWithoutDecorationsAndNothingClosesIt) {
    open(VROOMLY_TEST_GAME, kioskSetup());
    const Uint32 flags = SDL_GetWindowFlags(_window->getSdlWindow());
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_ALWAYS_ON_TOP, 0u);
    EXPECT_NE(flags & SDL_WINDOW_SKIP_TASKBAR, 0u);
    EXPECT_EQ(SDL_GetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED), std::string("0"));

    windowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    key(SDLK_F4, KMOD_LALT);
    key(SDLK_ESCAPE);
    key(SDLK_q, KMOD_LCTRL);
    key(SDLK_w, KMOD_LCTRL);
    const std::uint64_t before = frames();
    EXPECT_EQ(pump(), Window::Pass::Frame);
    EXPECT_EQ(pump(), Window::Pass::Frame);
    EXPECT_EQ(frames(), before + 2);
    EXPECT_FALSE(_host.isInBackground());
}

// The test game's gate lets every grown-up through: the gesture leaves, and it takes two fingers in opposite
// corners held for 3 s with nothing else on the screen.
TEST_F(ChildLockTest, TwoOppositeCornersHeldThreeSecondsLeave) {
    struct Point {
        float x, y;
    };
    struct Gesture {
        const char* name;
        std::vector<Point> fingers;
        double seconds;
    };
    // Finger y grows downwards, so near means top and far means bottom.
    const Point topLeft{kNear, kNear}, bottomRight{kFar, kFar}, topRight{kFar, kNear}, bottomLeft{kNear, kFar};
    // Each row breaks one condition of the gesture. All but the first are held for 5 s, well past
    // the limit, so the time cannot be what keeps the window open.
    const std::vector<Gesture> stayingIn{
        {"let go too soon", {topLeft, bottomRight}, 2.9},
        {"two corners of one side", {topLeft, topRight}, 5},
        {"one corner and the middle", {topLeft, {0.5f, 0.5f}}, 5},
        {"one corner", {bottomLeft}, 5},
        {"a hand over two corners", {topLeft, bottomRight, {0.1f, 0.2f}, {0.15f, 0.25f}, {0.2f, 0.2f}}, 5},
    };
    open(VROOMLY_TEST_GAME, kioskSetup());
    for (const Gesture& g : stayingIn) {
        SCOPED_TRACE(g.name);
        SDL_FingerID id = 100;
        for (const Point& p : g.fingers) down(++id, p.x, p.y);
        EXPECT_FALSE(runFor(g.seconds));
        // Starts the ids from the same number again, so each lift matches its own finger.
        id = 100;
        for (const Point& p : g.fingers) up(++id, p.x, p.y);
        // Lets the lifts take effect before the next row and shows that letting go does not close
        // the window late.
        EXPECT_FALSE(runFor(0.1));
    }
    seen.clear();
    // Uses the diagonal that no row above has tried, so both pairs of corners are covered.
    down(1, topRight.x, topRight.y);
    down(2, bottomLeft.x, bottomLeft.y);
    EXPECT_FALSE(runFor(2.9));
    // 174 frames have passed and 3 s is frame 180. These seven more reach 181, which leaves one
    // frame of slack.
    EXPECT_TRUE(runFor(0.1 + 1.0 / 60));
    // The fingers of the gesture press nothing: the game saw their touches cancelled.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].phase, "cancelled");
    EXPECT_EQ(seen[3].phase, "cancelled");
}

// A hand that touched down spoils the hold until every finger has lifted, and a finger that
// leaves its corner starts the hold over.
TEST_F(ChildLockTest, APalmOrASlideStartsItOver) {
    open(VROOMLY_TEST_GAME, kioskSetup());
    down(1, kNear, kNear);
    down(2, kFar, kFar);
    down(3, 0.5f, 0.5f);
    up(3, 0.5f, 0.5f);
    // The third finger has already lifted, yet 4 s with two good corners are not enough.
    EXPECT_FALSE(runFor(4));
    // One finger lifts and returns while the other stays down. That does not clear the spoiled
    // state, so the next 4 s fail as well.
    up(1, kNear, kNear);
    EXPECT_FALSE(runFor(0.1));
    down(1, kNear, kNear);
    EXPECT_FALSE(runFor(4));
    up(1, kNear, kNear);
    up(2, kFar, kFar);

    down(1, kNear, kNear);
    down(2, kFar, kFar);
    EXPECT_FALSE(runFor(2));
    // The finger leaves its corner and is back before the next frame, so the window has to judge
    // each motion and not just where the finger is at the end of a pass.
    finger(SDL_FINGERMOTION, 2, 0.6f, 0.6f);
    finger(SDL_FINGERMOTION, 2, kFar, kFar);
    EXPECT_FALSE(runFor(2));
    // 2 s and 1.1 s since the slide make 3.1 s. Had the hold not started over, the wait before
    // this one would already have closed the window at 4 s.
    EXPECT_TRUE(runFor(1.1));
}

// Whatever hides the lock's window (a window manager's key, a minimise), it shows itself again.
TEST_F(ChildLockTest, AHiddenWindowShowsItselfAgain) {
    open(VROOMLY_TEST_GAME, kioskSetup());
    SDL_HideWindow(_window->getSdlWindow());
    EXPECT_EQ(pump(), Window::Pass::Frame);
    EXPECT_NE(SDL_GetWindowFlags(_window->getSdlWindow()) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_FALSE(_host.isInBackground());
    EXPECT_EQ(pump(), Window::Pass::Frame);
}

// The hold counts real seconds: on a slow machine that draws few frames it still takes 3 s.
TEST_F(ChildLockTest, TheHoldCountsRealSeconds) {
    open(VROOMLY_TEST_GAME, kioskSetup());
    down(1, kNear, kNear);
    down(2, kFar, kFar);
    for (int pass = 0; pass < 5; ++pass) EXPECT_NE(pump(0.5), Window::Pass::Closed) << pass;
    EXPECT_LT(_window->gameSeconds(), 1.0);
    EXPECT_EQ(pump(0.5), Window::Pass::Closed);
}

// Without a touch screen: both Ctrl keys and no other key. A key held when the window loses
// the keyboard (its release goes elsewhere) does not spoil the lock for ever.
TEST_F(ChildLockTest, BothCtrlKeysAloneStandForTheCorners) {
    open(VROOMLY_TEST_GAME, kioskSetup());
    keyEvent(SDL_KEYDOWN, SDLK_LCTRL);
    keyEvent(SDL_KEYDOWN, SDLK_a);
    keyEvent(SDL_KEYDOWN, SDLK_RCTRL);
    // The other key is up again before the first frame, but the hold stays spoiled while the Ctrl
    // keys are down.
    keyEvent(SDL_KEYUP, SDLK_a);
    EXPECT_FALSE(runFor(4));
    keyEvent(SDL_KEYUP, SDLK_LCTRL);
    keyEvent(SDL_KEYUP, SDLK_RCTRL);

    keyEvent(SDL_KEYDOWN, SDLK_a);
    // The release of the key above never arrives; losing the keyboard has to make the window
    // forget it.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The Ctrl keys go down in the other order than before, which must not matter.
    keyEvent(SDL_KEYDOWN, SDLK_RCTRL);
    keyEvent(SDL_KEYDOWN, SDLK_LCTRL);
    EXPECT_FALSE(runFor(2.9));
    EXPECT_TRUE(runFor(0.1 + 1.0 / 60));
}

// The real game answers the gesture with its own sum gate; only the right sum leaves.
TEST_F(ChildLockTest, TheGameAsksItsSumGateBeforeLeaving) {
    open(VROOMLY_GAME_LIB, kioskSetup());
    EXPECT_FALSE(runFor(0.5));
    down(1, kFar, kNear);
    down(2, kNear, kFar);
    // The same hold closes the test game's window, but here it only brings up the gate.
    EXPECT_FALSE(runFor(3));
    up(1, kFar, kNear);
    up(2, kNear, kFar);
    EXPECT_FALSE(runFor(0.2));

    // The gate is looked for among the running scene's direct children; if the name occurred
    // twice, the last would be taken.
    axle::Node* gate = nullptr;
    for (axle::Node* child : axle::Engine::getInstance()->getRunningScene()->getChildren())
        if (child->getName() == "CalculatorLayer") gate = child;
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isVisible());
    axle::Node* pad = gate->getChildByName("BG");
    // Taps a key of the gate with a real finger event, so the press takes the same way through the
    // window as a child's would.
    auto press = [&](const std::string& name) {
        axle::Node* button = pad->getChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        axle::Vec2 centre = button->convertToWorldSpace(
            axle::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
        // Turns a world point into a finger position: divide by the visible size and flip y. This
        // holds as long as the visible area starts at (0, 0).
        const float x = centre.x / visible.width, y = 1 - centre.y / visible.height;
        down(50, x, y);
        // A frame between press and release lets the button see them as two steps.
        EXPECT_FALSE(runFor(1.0 / 60));
        up(50, x, y);
        // The result is ignored, since the last press on BtnOK may close the window here; the
        // test's final call then still reports it.
        runFor(2.0 / 60);
    };
    // A wrong answer keeps the game running, behind the gate.
    press("BtnOK");
    EXPECT_FALSE(runFor(0.1));
    EXPECT_TRUE(gate->isVisible());

    int first = 0, second = 0;
    // Read after the wrong answer, so it is the question on show now that gets answered.
    const std::string sample = dynamic_cast<axle::Text*>(pad->getChildByName("SampleLb"))->getString();
    // Both numbers must be found, or the digits typed below would answer a different sum.
    ASSERT_EQ(std::sscanf(sample.c_str(), "%d + %d =", &first, &second), 2) << sample;
    // The keys are named after their digits, so a sum of 17 presses "1" and then "7".
    for (char digit : std::to_string(first + second)) press(std::string(1, digit));
    press("BtnOK");
    EXPECT_TRUE(runFor(0.1));
}

// In the evening the lock's corners lead through the gate to the grown-up's choice, whose moon
// ends the program.
TEST_F(ChildLockTest, OnADayWhosePlayTimeIsUsedTheCornersLeadToTheChoiceAndTheMoonLeaves) {
    open(VROOMLY_GAME_LIB, kioskSetup(), [] {
        std::time_t now = static_cast<std::time_t>(axle::Clock::nowSeconds());
        std::tm local{};
        localtime_r(&now, &local);
        auto* settings = axle::Settings::getInstance();
        settings->setInteger("playTimeMinutes", 10);
        settings->setInteger("playTimeDay", (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
        settings->setInteger("playTimeUsed", 600);
    });
    EXPECT_FALSE(runFor(0.5));
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    ASSERT_EQ(scene->getName(), "GoodnightScene");
    down(1, kFar, kNear);
    down(2, kNear, kFar);
    EXPECT_FALSE(runFor(3.1));
    up(1, kFar, kNear);
    up(2, kNear, kFar);
    EXPECT_FALSE(runFor(0.2));

    auto child = [scene](const std::string& name) -> axle::Node* {
        for (axle::Node* c : scene->getChildren())
            if (c->getName() == name) return c;
        return nullptr;
    };
    auto press = [&](axle::Node* button) {
        ASSERT_NE(button, nullptr);
        axle::Vec2 centre = button->convertToWorldSpace(
            axle::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
        const float x = centre.x / visible.width, y = 1 - centre.y / visible.height;
        down(50, x, y);
        runFor(1.0 / 60);
        up(50, x, y);
    };
    axle::Node* gate = child("CalculatorLayer");
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->isVisible());
    axle::Node* pad = gate->getChildByName("BG");
    int first = 0, second = 0;
    const std::string sample = dynamic_cast<axle::Text*>(pad->getChildByName("SampleLb"))->getString();
    ASSERT_EQ(std::sscanf(sample.c_str(), "%d + %d =", &first, &second), 2) << sample;
    for (char digit : std::to_string(first + second)) {
        press(pad->getChildByName(std::string(1, digit)));
        EXPECT_FALSE(runFor(2.0 / 60));
    }
    press(pad->getChildByName("BtnOK"));
    // Past the gate the choice, not the way out.
    EXPECT_FALSE(runFor(0.5));
    axle::Node* choice = child("PlayTimeLayer");
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->isVisible());
    press(choice->getChildByName("BG")->getChildByName("BtnQuit"));
    EXPECT_TRUE(runFor(0.2));
}

}  // namespace
}  // namespace vroomly::player
