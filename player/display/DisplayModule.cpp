/*
 * Fills the Display table that vroomly_display() hands out: one function plays the game in a
 * window, the other makes an off-screen surface for screenshots. playInWindow() opens the window
 * first, because the recorder and the launch both need its pixel size, then sets up recording and
 * sound before it launches the host and enters the window's loop.
 */
#include "Display.h"
#include "ExitCode.h"
#include "Host.h"
#include "MixerAudioBackend.h"
#include "OffscreenCanvas.h"
#include "Renderer.h"
#include "SessionRecorder.h"
#include "Window.h"
#include "axle/audio/AudioEngine.h"

namespace vroomly::player {
namespace {

int playInWindow(const Options& options, Host& host, EventLog* log, const Resolver& resolve, std::string& error) {
    axle::GLContextAttrs attrs = host.requestContextAttributes();
    Window::Setup setup{options.width,   options.height,          options.fps,
                        options.seconds, options.screenshots,     resolve,
                        options.kiosk,   options.physicsOutlines, {}};
    std::unique_ptr<Window> window = Window::open(setup, attrs, error);
    if (!window) return kExitFailed;
    // Declared after the window, so it is destroyed before it on each return. The window only gets
    // a plain pointer; ownership stays here.
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.record.empty()) {
        // Seed and epoch are dereferenced without a test, so both must be set whenever a recording
        // is asked for.
        recorder = SessionRecorder::open(
            {options.record, *options.seed, *options.epoch, window->getPixelWidth(), window->getPixelHeight()}, error);
        if (!recorder) return kExitUsage;
        recorder->attach(host, log);
        window->setRecorder(recorder.get());
    }
    // Sound is optional: when the mixer cannot open, the run goes on without this backend.
    if (auto mixer = MixerAudioBackend::open(resolve)) axle::AudioEngine::getInstance()->setBackend(std::move(mixer));
    if (!host.launch(window->getPixelWidth(), window->getPixelHeight())) {
        error = "the game failed to launch";
        return kExitFailed;
    }
    return window->run(host, log);
}

class CanvasScreenshots : public Screenshots {
public:
    CanvasScreenshots(std::unique_ptr<OffscreenCanvas> canvas, const Resolver& resolve)
        : _canvas(std::move(canvas)), _renderer(std::make_unique<Renderer>(_canvas->getRenderer(), resolve)) {}
    // The renderer's textures belong to the canvas's renderer: they go first.
    ~CanvasScreenshots() override { _renderer.reset(); }
    void setPhysicsOutlines(bool on) { _renderer->setPhysicsOutlines(on); }
    bool save(axle::Scene* scene, const std::string& path, std::string& error) override {
        _renderer->draw(scene);
        return _renderer->savePng(path, error);
    }

private:
    // The order of these two members matters: the canvas is initialised first, and the renderer's
    // initialiser already uses it.
    std::unique_ptr<OffscreenCanvas> _canvas;
    std::unique_ptr<Renderer> _renderer;
};

std::unique_ptr<Screenshots> openScreenshots(int width, int height, const Resolver& resolve, bool physicsOutlines,
                                             std::string& error) {
    std::unique_ptr<OffscreenCanvas> canvas = OffscreenCanvas::create(width, height, error);
    if (!canvas) return nullptr;
    auto shots = std::make_unique<CanvasScreenshots>(std::move(canvas), resolve);
    shots->setPhysicsOutlines(physicsOutlines);
    return shots;
}

const Display kDisplay{playInWindow, openScreenshots};

}  // namespace
}  // namespace vroomly::player

// C linkage keeps the exported name unmangled, so it can be looked up as written. The table has
// static storage and lives as long as the module is loaded.
extern "C" __attribute__((visibility("default"))) const vroomly::player::Display* vroomly_display() {
    return &vroomly::player::kDisplay;
}
