// A session in the window, recorded, replays headless to the same event log.

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "EventLog.h"
#include "Host.h"
#include "Options.h"
#include "PlayerRun.h"
#include "SessionRecorder.h"
#include "Window.h"
#include "axle/platform/Random.h"

namespace vroomly::player {
namespace {

// Opened as binary so that files are compared byte for byte. A missing file reads as an empty
// string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Takes the event by value, so the stamped copy is queued and the caller's stays as it was.
void push(SDL_Window* window, SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

}  // namespace

TEST(SessionRecorderTest, ASessionInTheWindowReplaysHeadlessToTheSameEventLog) {
    // SDL picks its video driver when it starts, so this has to be set before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing::PlayerSandbox sandbox;
    Options options;
    options.content = sandbox.path("content");
    options.settings = sandbox.path("window-settings.json");
    options.lang = "en";
    // The seed and the epoch 1700000000 appear again in the recorder's setup and in the replay's
    // arguments; all of them must agree or the logs will differ.
    options.seed = 42;
    Host::configure(options);

    std::string error;
    Host host;
    // The game is loaded before the window opens, because the window needs the context attributes
    // the game asks for.
    ASSERT_TRUE(host.load(VROOMLY_TEST_GAME, error)) << error;
    std::unique_ptr<Window> window = Window::open(Window::Setup{}, host.requestContextAttributes(), error);
    ASSERT_TRUE(window) << error;
    std::unique_ptr<SessionRecorder> recorder = SessionRecorder::open(
        {sandbox.path("session.script"), 42, 1700000000, window->getPixelWidth(), window->getPixelHeight()}, error);
    ASSERT_TRUE(recorder) << error;
    std::unique_ptr<EventLog> log = EventLog::open(sandbox.path("window.jsonl"), error);
    ASSERT_TRUE(log) << error;
    // The log and the recorder are attached before the launch, so what the game does while
    // starting is captured too.
    log->attach();
    recorder->attach(host, log.get());
    window->setRecorder(recorder.get());
    ASSERT_TRUE(host.launch(window->getPixelWidth(), window->getPixelHeight()));

    // Each pass stamps the log with the recorder's game time before it runs. Time read from the
    // wall clock could not match a later replay.
    auto pump = [&](int passes) {
        for (int i = 0; i < passes; ++i) {
            log->setTime(recorder->gameSeconds());
            window->pumpOnce(host);
            log->flush();
        }
    };
    // Finger positions are fractions of the window from its top left corner, whereas the mouse
    // helper below takes pixels.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        push(window->getSdlWindow(), event);
    };
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        push(window->getSdlWindow(), event);
    };
    auto windowEvent = [&](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(window->getSdlWindow(), event);
    };

    pump(5);
    // The test game's buttons (taps store a setting) and its pad (every phase logged), two fingers at once.
    mouse(SDL_MOUSEBUTTONDOWN, 260, 330);
    mouse(SDL_MOUSEBUTTONUP, 260, 330);
    pump(3);
    // Both fingers start on the pad: (0.1, 0.25) is the point (113.6, 480) and (0.2, 0.2) is
    // (227.2, 512). Id 0 belongs to the mouse, so finger 7 becomes touch 1.
    finger(SDL_FINGERDOWN, 7, 0.1f, 0.25f);
    pump(2);
    finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f);
    finger(SDL_FINGERMOTION, 7, 0.15f, 0.3f);
    pump(1);
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    pump(30);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // finger 7 is still down: the trip away cancels it
    pump(3);
    // Real time passes while the game is away, so the logs agree only if this gap does not shift
    // the recorded times.
    SDL_Delay(100);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    pump(10);
    // Lands on the left edge of the third button, which shows that input works again after the
    // return.
    mouse(SDL_MOUSEBUTTONDOWN, 800, 330);
    mouse(SDL_MOUSEBUTTONUP, 800, 330);
    pump(20);

    // The recorder was given the log, so it goes first. Both are closed before the window and the
    // host, which finishes the files and keeps the shutdown out of the log.
    recorder.reset();
    log->detach();
    log.reset();
    window.reset();
    host.shutdown();

    std::string script = slurp(sandbox.path("session.script"));
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with".
    EXPECT_EQ(
        script.rfind("# Recorded in the window: vroomly --headless --seed 42 --epoch 1700000000 --size 1136x640", 0),
        0u)
        << script;
    // A separate player process with the seed, epoch, size and language of the recorded session.
    testing::PlayerRun replay =
        sandbox.run({"--headless", "--seed", "42", "--epoch", "1700000000", "--size", "1136x640", "--lang", "en",
                     "--script", sandbox.path("session.script"), "--events", sandbox.path("replay.jsonl")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err << script;
    std::string recorded = slurp(sandbox.path("window.jsonl"));
    // These two checks make sure that the session did something; two empty logs would be equal as
    // well.
    EXPECT_NE(recorded.find("pad moved 1"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\"background\""), std::string::npos) << recorded;
    EXPECT_EQ(slurp(sandbox.path("replay.jsonl")), recorded) << script;
}

}  // namespace vroomly::player
