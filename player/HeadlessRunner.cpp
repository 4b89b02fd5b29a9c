/*
 * Plays a script against the running game with no window, turning commands into frames, touches,
 * lifecycle changes, log entries and image files. run() hands the commands one by one to
 * execute(), which resolves their targets to points and then mostly goes through frame(), the one
 * place where game time moves. Touches sent with touchFrame() wait in _pending until the engine's
 * input pump calls dispatchTouches(). The event log, when there is one, is stamped from the same
 * frame counts, so its times follow the script and not the wall clock.
 */
#include "HeadlessRunner.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "EventLog.h"
#include "ExitCode.h"
#include "Host.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Clock.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/Text.h"
#include "axle/ui/Widget.h"

namespace vroomly::player {
namespace {

using nlohmann::ordered_json;
using Kind = Command::Kind;

// Stream formatting drops trailing zeros, so 2.5 reads "2.5 s" and 2 reads "2 s" in messages.
std::string seconds(double value) {
    std::ostringstream out;
    out << value << " s";
    return out.str();
}

// Keeps three decimals, so float noise stays out of the log: 0.1f widens to about 0.1000000015,
// becomes 100 after scaling and rounding, and is written as 0.1.
double rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

axle::Engine* engine() { return axle::Engine::getInstance(); }

ordered_json describe(const axle::Node* node) {
    ordered_json out = ordered_json::object();
    // A null node yields the same keys in the same order as a real one, each null, so every "read"
    // entry has one shape. A key added below belongs in this list too.
    if (!node) {
        for (const char* key : {"name", "visible", "text", "enabled", "selected", "opacity", "scale", "rotation"})
            out[key] = nullptr;
        return out;
    }
    out["name"] = node->getName();
    out["visible"] = node->isVisibleInTree();
    auto* text = dynamic_cast<const axle::Text*>(node);
    auto* widget = dynamic_cast<const axle::Widget*>(node);
    auto* box = dynamic_cast<const axle::CheckBox*>(node);
    // Null here means that the node is not of a kind that has the property, which differs from an
    // empty text or a false flag.
    out["text"] = text ? ordered_json(text->getString()) : ordered_json(nullptr);
    out["enabled"] = widget ? ordered_json(widget->isEnabled()) : ordered_json(nullptr);
    out["selected"] = box ? ordered_json(box->isSelected()) : ordered_json(nullptr);
    out["opacity"] = node->getOpacity();
    out["scale"] = {rounded(node->getScaleX()), rounded(node->getScaleY())};
    out["rotation"] = rounded(node->getRotation());
    return out;
}

}  // namespace

// Rounds to the nearest whole frame, halves upward for positive times: 2.4 frames' worth gives 2,
// 2.5 gives 3, and less than half a frame gives 0.
long framesFor(double seconds) { return std::lround(seconds / HeadlessRunner::kFrameSeconds); }

HeadlessRunner::HeadlessRunner(Host& host, EventLog* log, Setup setup)
    : _host(host), _log(log), _setup(std::move(setup)) {
    // The pump captures this, so the destructor has to take it off the engine again.
    engine()->setInputPump([this] { dispatchTouches(); });
}

HeadlessRunner::~HeadlessRunner() {
    // Uses current() with a null check because the engine may already be gone, as after
    // Host::shutdown().
    if (axle::Engine* e = axle::Engine::current()) e->setInputPump(nullptr);
    _screenshots.reset();
}

// Stops at the first command that fails and returns its code; a quit requested by the game counts
// as success.
int HeadlessRunner::run(const Script& script) {
    for (const Command& command : script.commands) {
        if (int code = execute(command); code != kExitOk) return code;
        // The game ended the program: what the script holds after that never happens.
        if (_host.getApplication() && _host.getApplication()->isQuitRequested()) break;
    }
    return kExitOk;
}

void HeadlessRunner::runSeconds(double seconds) { runFrames(framesFor(seconds)); }

double HeadlessRunner::gameSeconds() const {
    // Standard frames are counted and multiplied, not summed, so a long run gathers no rounding
    // drift. Ten standard frames and one of 0.5 s give 10 * kFrameSeconds + 0.5.
    return static_cast<double>(_standardFrames) * kFrameSeconds + _otherFrameSeconds;
}

// Zero seconds asks for a standard frame. The log carries the frame's start time while the game
// steps and its end time afterwards, which also stamps what happens between frames.
void HeadlessRunner::frame(double seconds) {
    const bool standard = seconds == 0;
    if (standard) seconds = kFrameSeconds;
    if (_log) _log->setTime(gameSeconds());
    if (!_host.isInBackground() && engine()->isAnimating()) {
        engine()->step(static_cast<float>(seconds));
    } else {
        // A stopped app gets no frames, but the world's clock goes on.
        _pending.clear();
        axle::Clock::advance(seconds);
    }
    ++_frames;
    if (standard) {
        ++_standardFrames;
    } else {
        _otherFrameSeconds += seconds;
    }
    if (_log) {
        _log->setTime(gameSeconds());
        _log->flush();
    }
    if (_frameObserver) _frameObserver();
}

void HeadlessRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) frame();
}

void HeadlessRunner::touchFrame(Phase phase, int id, axle::Vec2 point) {
    _pending.push_back({phase, id, point});
    frame();
}

void HeadlessRunner::dispatchTouches() {
    // The queue is emptied before anything is dispatched, so a touch queued by a handler waits for
    // the next pump and cannot disturb this loop.
    auto pending = std::move(_pending);
    _pending.clear();
    axle::EventDispatcher* dispatcher = engine()->getEventDispatcher();
    for (const PendingTouch& t : pending) {
        switch (t.phase) {
            case Phase::Began:
                dispatcher->touchBegan(t.id, t.point);
                break;
            case Phase::Moved:
                dispatcher->touchMoved(t.id, t.point);
                break;
            case Phase::Ended:
                dispatcher->touchEnded(t.id, t.point);
                break;
        }
    }
}

int HeadlessRunner::fail(const Command& command, const std::string& message, int code) const {
    std::cerr << "vroomly: " << _setup.scriptName << ":" << command.line << ": " << message << "\n";
    return code;
}

int HeadlessRunner::execute(const Command& command) {
    // Every target is resolved once, before the command runs a frame. A node that moves during a
    // drag or hold does not shift the points, and a missing one fails the command before any touch
    // is sent.
    std::vector<axle::Vec2> points;
    for (const Target& target : command.targets) {
        auto point = target.resolve(engine()->getRunningScene());
        if (!point) return fail(command, "no node matches '" + target.text + "'", kExitMissing);
        points.push_back(*point);
    }
    switch (command.kind) {
        case Kind::Wait:
            runFrames(framesFor(command.seconds));
            break;
        case Kind::WaitScene: {
            long limit = framesFor(command.seconds);
            // The scene is checked before each frame and once more after the last: a limit of 3
            // allows four checks and three frames, and a limit of 0 checks only the present scene.
            for (long waited = 0;; ++waited) {
                axle::Scene* scene = engine()->getRunningScene();
                if (scene && scene->getName() == command.text) break;
                if (waited >= limit)
                    return fail(command, "scene '" + command.text + "' did not come within " + seconds(command.seconds),
                                kExitMissing);
                frame();
            }
            break;
        }
        case Kind::Tap:
            // Press and release go out on separate frames, so the game runs a step between them.
            touchFrame(Phase::Began, 0, points[0]);
            touchFrame(Phase::Ended, 0, points[0]);
            break;
        case Kind::Down:
            touchFrame(Phase::Began, command.finger, points[0]);
            break;
        case Kind::Move:
            touchFrame(Phase::Moved, command.finger, points[0]);
            break;
        case Kind::Up:
            touchFrame(Phase::Ended, command.finger, points[0]);
            break;
        case Kind::Drag: {
            // At least one step keeps the division below from being by zero. With 4 steps the
            // finger moves to 0.25, 0.5, 0.75 and 1 of the way, six frames in all with press and
            // release.
            long steps = std::max(framesFor(command.seconds), 1L);
            touchFrame(Phase::Began, 0, points[0]);
            for (long i = 1; i <= steps; ++i) {
                float f = static_cast<float>(i) / static_cast<float>(steps);
                touchFrame(Phase::Moved, 0, points[0] + (points[1] - points[0]) * f);
            }
            touchFrame(Phase::Ended, 0, points[1]);
            break;
        }
        case Kind::Hold:
            touchFrame(Phase::Began, 0, points[0]);
            // The press has already used one frame, so the release comes framesFor(seconds) frames
            // after it; a count of zero or less runs none.
            runFrames(framesFor(command.seconds) - 1);
            touchFrame(Phase::Ended, 0, points[0]);
            break;
        case Kind::Touch: {
            // Goes straight to the dispatcher without running a frame, so several touches can land
            // ahead of the same step.
            axle::EventDispatcher* dispatcher = engine()->getEventDispatcher();
            if (command.text == "down") dispatcher->touchBegan(command.finger, points[0]);
            if (command.text == "move") dispatcher->touchMoved(command.finger, points[0]);
            if (command.text == "up") dispatcher->touchEnded(command.finger, points[0]);
            break;
        }
        case Kind::Frame:
            frame(command.seconds);
            break;
        case Kind::Background:
            _host.enterBackground();
            break;
        case Kind::Foreground:
            _host.enterForeground();
            break;
        case Kind::Screenshot: {
            std::string error;
            if (!screenshot(command.text, error)) return fail(command, error, kExitFailed);
            break;
        }
        case Kind::Read:
            read(command.targets[0], points[0]);
            break;
    }
    return kExitOk;
}

void HeadlessRunner::read(const Target& target, axle::Vec2 point) {
    if (!_log) return;
    // Reading runs no frame: the entry shows the node as the previous command left it.
    ordered_json fields = {{"target", target.text}};
    ordered_json node = describe(target.findNode(engine()->getRunningScene()));
    for (auto& [key, value] : node.items()) fields[key] = value;
    fields["x"] = rounded(point.x);
    fields["y"] = rounded(point.y);
    _log->write("read", fields);
}

bool HeadlessRunner::screenshot(const std::string& file, std::string& error) {
    // The display is loaded at the first screenshot only and kept for later ones, so scripts that
    // take none never need it.
    if (!_screenshots) {
        const Display* display = loadDisplay(error);
        if (display)
            _screenshots =
                display->openScreenshots(_setup.width, _setup.height, _setup.resolve, _setup.physicsOutlines, error);
        if (!_screenshots) return false;
    }
    std::filesystem::path path = std::filesystem::path(_setup.screenshotsDir) / file;
    std::error_code ec;
    // The error code keeps a failure here from throwing; the result is decided by save() below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return _screenshots->save(engine()->getRunningScene(), path.string(), error);
}

}  // namespace vroomly::player
