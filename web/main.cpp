// The browser's host. The page (shell/page.js) hands it the animation frames, the pointer
// events, the page's size and visibility; it paces the game with the desktop window's frame loop
// (fixed steps, a frame drawn only when the picture changed), draws with the desktop player's
// renderer on SDL's WebGL renderer and writes the desktop player's event log to the console.
// Stored settings live in the browser's storage: the page puts them in the settings file before
// the game starts, and each change is copied back.
//
// A test page (?test=1) steps only when told (vroomly_advance), on the simulated clock with
// the seed and start time it names, as the headless runner does.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <spawn.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EventLog.h"
#include "FontCache.h"
#include "FrameLoop.h"
#include "GLAttributes.h"
#include "Host.h"
#include "MixerAudioBackend.h"
#include "Options.h"
#include "Renderer.h"
#include "Target.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Settings.h"
#include "axle/ui/CheckBox.h"

namespace {

using vroomly::player::EventLog;
using vroomly::player::FingerIds;
using vroomly::player::FrameLoop;
using vroomly::player::Host;
using vroomly::player::Renderer;
using vroomly::player::TextMeasurer;

// A test page's step: the headless runner's.
constexpr double kTestStep = 1.0 / 60;
constexpr const char* kSettingsFile = "/settings/settings.json";

axle::Engine* engine() { return axle::Engine::getInstance(); }

enum Phase { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

struct Touch {
    Phase phase;
    int id;
    axle::Vec2 point;
};

struct Page {
    Host host;
    std::unique_ptr<EventLog> log;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextMeasurer> measurer;
    std::optional<FrameLoop> loop;
    std::vector<Touch> pending;
    FingerIds fingers;  // by the browser's pointer id
    bool test = false;
    long frames = 0;
    double seconds = 0;  // game time stepped
    double cssWidth = 0, cssHeight = 0;
    double frameCost = 0;      // milliseconds the last step took
    bool contextLost = false;  // the browser took WebGL away; nothing is drawn until it is back
};

Page* page = nullptr;

double gameSeconds() { return page->seconds; }

double interval() { return page->test ? kTestStep : engine()->getAnimationInterval(); }

double now() { return emscripten_get_now() / 1000.0; }

void draw() {
    if (page->contextLost || !page->loop->needsDrawing()) return;
    page->loop->drew();
    page->renderer->draw(engine()->getRunningScene());
    SDL_RenderPresent(page->sdl);
}

// One step, as the headless runner's frame: the touches queued since the last one go in first.
void step() {
    if (page->log) page->log->setTime(gameSeconds());
    const double seconds = interval();
    if (!page->host.isInBackground() && engine()->isAnimating()) {
        double start = emscripten_get_now();
        engine()->step(static_cast<float>(seconds));
        page->frameCost = emscripten_get_now() - start;
    } else {
        page->pending.clear();
        axle::Clock::advance(seconds);
    }
    ++page->frames;
    page->seconds += seconds;
    if (page->log) {
        page->log->setTime(gameSeconds());
        page->log->flush();
    }
}

void animationFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Touches come from the page's pointer events; SDL's own copies are not used.
    }
    // The browser calls every animation frame; a frame whose steps changed nothing draws nothing.
    if (!page->test) {
        const bool live = !page->host.isInBackground();
        page->loop->beginPass(now(), live);
        page->loop->runSteps(live);
    }
    draw();
}

constexpr double kMillimetresPerCssPixel = 25.4 / 160;

void resize(double cssWidth, double cssHeight) {
    page->cssWidth = cssWidth;
    page->cssHeight = cssHeight;
    SDL_SetWindowSize(page->window, static_cast<int>(std::lround(cssWidth)), static_cast<int>(std::lround(cssHeight)));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(page->sdl, &w, &h);
    if (axle::View* view = engine()->getView()) {
        view->setFrameSize(axle::Size(static_cast<float>(w), static_cast<float>(h)));
        // A phone's browser makes a CSS pixel about 1/160 inch; what a finger must hit grows
        // when that puts the page's height under what a finger can manage.
        view->setPhysicalHeight(static_cast<float>(cssHeight * kMillimetresPerCssPixel));
    }
    // The scene stands as one made at this size would, before the next drawing.
    engine()->fitScreen();
    page->loop->contentsLost();
}

float density() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(page->sdl, &w, &h);
    return page->cssWidth > 0 ? static_cast<float>(w / page->cssWidth) : 1.0f;
}

// The page shows a parent what went wrong ("nowebgl", "stopped"); the details go to the console.
void fail(const char* kind, const char* detail) {
    EM_ASM({ Module.vroomlyFailed(UTF8ToString($0), UTF8ToString($1)); }, kind, detail);
}

// Effects travel as Ogg Vorbis: the page's files have a .ogg where the content has a .wav.
Renderer::Resolver resolver() {
    return [](const std::string& path) {
        auto* files = axle::FileSystem::getInstance();
        std::string full = files->fullPathForFilename(path);
        constexpr std::string_view kWav = ".wav";
        if (full.empty() && path.size() > kWav.size() && path.ends_with(kWav))
            full = files->fullPathForFilename(path.substr(0, path.size() - kWav.size()) + ".ogg");
        return full;
    };
}

// The music the game asked for last, which may come with the levels' files after it was asked.
struct Music {
    std::string file;
    bool loop = false;
    bool paused = false;
} music;

void followMusic(const axle::AudioCall& call) {
    if (call.kind != axle::AudioCall::Kind::Music) return;
    if (call.action == "play") music = {call.file, call.loop, false};
    if (call.action == "stop") music = {};
    if (call.action == "pause") music.paused = true;
    if (call.action == "resume") music.paused = false;
}

// A context the browser gave back has none of the old one's textures: a new renderer loads them again.
void restoreContext() {
    page->renderer.reset();
    if (page->sdl) SDL_DestroyRenderer(page->sdl);
    page->sdl = SDL_CreateRenderer(page->window, -1, SDL_RENDERER_ACCELERATED);
    if (!page->sdl) {
        fail("nowebgl", SDL_GetError());
        return;
    }
    page->renderer = std::make_unique<Renderer>(page->sdl, resolver());
    page->contextLost = false;
    page->loop->contentsLost();
    resize(page->cssWidth, page->cssHeight);
}

void goAway() {
    page->fingers.clear();
    page->pending.clear();
    page->host.enterBackground();
}

}  // namespace

extern "C" {

// A page starts no programs (a font lookup, an address opener): the C library has only the declaration.
int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                 char* const[]) {
    return ENOSYS;
}

// A pointer event, in CSS pixels from the canvas's top left corner.
EMSCRIPTEN_KEEPALIVE void vroomly_touch(int phase, int pointer, int mouse, double x, double y) {
    if (!page || page->host.isInBackground() || phase < kBegan || phase > kCancelled) return;
    int id = page->fingers.idFor(pointer, mouse != 0, phase == kBegan);
    if (id < 0) return;
    float d = density();
    axle::Vec2 point =
        page->renderer->viewport().toDesign(axle::Vec2(static_cast<float>(x) * d, static_cast<float>(y) * d));
    page->pending.push_back({static_cast<Phase>(phase), id, point});
    if (phase == kEnded || phase == kCancelled) page->fingers.release(pointer);
}

EMSCRIPTEN_KEEPALIVE void vroomly_resize(double cssWidth, double cssHeight) {
    if (page) resize(cssWidth, cssHeight);
}

// The levels' files are in: the music asked for before they were starts now, as it was asked.
EMSCRIPTEN_KEEPALIVE void vroomly_content_ready() {
    axle::AudioBackend* backend = axle::AudioEngine::getInstance()->getBackend();
    if (!page || !backend || music.file.empty() || backend->isMusicPlaying()) return;
    backend->playMusic(music.file, music.loop);
    if (music.paused) backend->pauseMusic();
}

// The browser lost the WebGL context (0) or gave it back (1).
EMSCRIPTEN_KEEPALIVE void vroomly_context(int restored) {
    if (!page) return;
    if (!restored) {
        page->contextLost = true;
        return;
    }
    restoreContext();
}

EMSCRIPTEN_KEEPALIVE void vroomly_visibility(int hidden) {
    if (!page) return;
    if (hidden) {
        goAway();
    } else {
        page->host.enterForeground();
        page->loop->start(now());  // the time away is not caught up
        page->loop->contentsLost();
    }
}

// Test pages: runs `count` steps, then draws when `show` is set and the picture changed (2:
// draws in any case, for measuring what a frame costs).
EMSCRIPTEN_KEEPALIVE void vroomly_advance(int count, int show) {
    if (!page) return;
    for (int i = 0; i < count; ++i) step();
    if (show == 2) page->loop->contentsLost();
    if (show) draw();
}

// Where a script target lies on the page, as "x,y" in CSS pixels; "" when it names nothing.
EMSCRIPTEN_KEEPALIVE const char* vroomly_locate(const char* text) {
    static std::string answer;
    answer.clear();
    auto target = vroomly::player::Target::parse(text ? text : "");
    axle::Scene* scene = engine()->getRunningScene();
    if (!page || !target || !scene) return answer.c_str();
    auto point = target->resolve(scene);
    if (!point) return answer.c_str();
    axle::Vec2 pixel = page->renderer->viewport().toPixels.apply(*point);
    float d = density();
    answer = std::to_string(pixel.x / d) + "," + std::to_string(pixel.y / d);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vroomly_scene() {
    static std::string name;
    axle::Scene* scene = engine()->getRunningScene();
    name = scene ? scene->getName() : "";
    return name.c_str();
}

// Whether the check box a script target names is ticked: 1, 0, or -1 when it names no check box.
EMSCRIPTEN_KEEPALIVE int vroomly_selected(const char* text) {
    auto target = vroomly::player::Target::parse(text ? text : "");
    axle::Scene* scene = engine()->getRunningScene();
    if (!target || !scene) return -1;
    auto* box = dynamic_cast<axle::CheckBox*>(target->findNode(scene));
    return box ? (box->isSelected() ? 1 : 0) : -1;
}

// The game's ids of the fingers down, in the order the page's pointers went down ("1,2").
EMSCRIPTEN_KEEPALIVE const char* vroomly_fingers() {
    static std::string ids;
    ids.clear();
    if (!page) return ids.c_str();
    for (int id : page->fingers.down()) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    return ids.c_str();
}

EMSCRIPTEN_KEEPALIVE double vroomly_frames() { return page ? static_cast<double>(page->frames) : 0; }
EMSCRIPTEN_KEEPALIVE double vroomly_drawn() { return page ? static_cast<double>(page->loop->framesDrawn()) : 0; }
EMSCRIPTEN_KEEPALIVE double vroomly_frame_cost() { return page ? page->frameCost : 0; }

}  // extern "C"

namespace {

// The page's own functions (shell/page.js) do the JavaScript side.
double pageNumber(const char* key, double otherwise) {
    double value = EM_ASM_DOUBLE({ return Module.vroomlyOption(UTF8ToString($0)); }, key);
    return std::isnan(value) ? otherwise : value;
}

void copySettingsToStorage() {
    EM_ASM({ Module.vroomlyKeepSettings(UTF8ToString($0)); }, kSettingsFile);
}

}  // namespace

int main() {
    page = new Page();
    page->test = pageNumber("test", 0) != 0;

    vroomly::player::Options options;
    options.content = "/content";
    options.settings = kSettingsFile;
    options.headless = page->test;  // the simulated clock
    if (page->test) {
        options.seed = static_cast<unsigned>(pageNumber("seed", 1));
        options.epoch = pageNumber("epoch", 1700000000);
    }
    Host::configure(options);
    // The browser opens no addresses: they reach the log only.
    axle::Platform::setDesktopOpenerEnabled(false);

    std::string error;
    page->log = EventLog::open("/dev/stdout", error);
    if (page->log) {
        // Log lines are in the event log; echoing them as well would double every console line.
        axle::log::setEchoToStderr(false);
        page->log->attach();
    }
    axle::Settings::getInstance()->addObserver([](const std::string&, const std::string&) { copySettingsToStorage(); });

    if (!page->host.load("", error)) {
        fail("stopped", error.c_str());
        return 1;
    }
    axle::GLContextAttrs attrs = page->host.requestContextAttributes();

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fail("stopped", SDL_GetError());
        return 1;
    }
    vroomly::player::requestGLAttributes(attrs);
    double cssWidth = EM_ASM_DOUBLE({ return Module.canvas.clientWidth || window.innerWidth; });
    double cssHeight = EM_ASM_DOUBLE({ return Module.canvas.clientHeight || window.innerHeight; });
    page->window = SDL_CreateWindow("Vroomly", 0, 0, static_cast<int>(cssWidth), static_cast<int>(cssHeight),
                                    SDL_WINDOW_ALLOW_HIGHDPI);
    if (page->window) page->sdl = SDL_CreateRenderer(page->window, -1, SDL_RENDERER_ACCELERATED);
    if (!page->sdl) {
        fail("nowebgl", SDL_GetError());
        return 1;
    }
    // The page turns pointer events into fingers; SDL's touch handlers would only cancel the
    // browser's events a second time.
    emscripten_set_touchstart_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_touchend_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_touchmove_callback("#canvas", nullptr, 0, nullptr);
    emscripten_set_touchcancel_callback("#canvas", nullptr, 0, nullptr);
    Renderer::Resolver resolve = resolver();
    page->renderer = std::make_unique<Renderer>(page->sdl, resolve);
    page->measurer = TextMeasurer::install(resolve);
    // Sound starts suspended; the page resumes the browser's audio on the first touch.
    if (auto mixer = vroomly::player::MixerAudioBackend::open(resolve))
        axle::AudioEngine::getInstance()->setBackend(std::move(mixer));
    axle::AudioEngine::getInstance()->addObserver(followMusic);

    engine()->setInputPump([] {
        auto pending = std::move(page->pending);
        page->pending.clear();
        auto* dispatcher = engine()->getEventDispatcher();
        for (const Touch& t : pending) {
            switch (t.phase) {
                case kBegan:
                    dispatcher->touchBegan(t.id, t.point);
                    break;
                case kMoved:
                    dispatcher->touchMoved(t.id, t.point);
                    break;
                case kEnded:
                    dispatcher->touchEnded(t.id, t.point);
                    break;
                case kCancelled:
                    dispatcher->touchCancelled(t.id, t.point);
                    break;
            }
        }
    });

    page->loop.emplace(FrameLoop::Game{interval, step, [] { return engine()->getSecondsToNextChange(); },
                                       [] { return axle::Node::getDrawEpoch(); }});
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(page->sdl, &w, &h);
    if (!page->host.launch(w, h)) {
        fail("stopped", "the game failed to launch");
        return 1;
    }
    resize(cssWidth, cssHeight);
    EM_ASM({
        if (Module.vroomlyStarted) Module.vroomlyStarted();
    });
    page->loop->start(now());
    emscripten_set_main_loop(animationFrame, 0, 0);
    return 0;
}
