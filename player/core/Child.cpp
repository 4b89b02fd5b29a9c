/*
 * Plays the game at random the way a small child might and measures how well the game answers.
 * run() repeats one cycle: look at the scene, make up a gesture as script lines, and play them
 * through the runner. Meanwhile the frame, audio and service callbacks count frames, note those in
 * which something answered, and decide whether the level has ended or been left. Everything is
 * timed in frames of one shared counter, and finish() compares gestures with answers at the end.
 * open() comes before run(), and report() after it.
 */
#include "Child.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

#include "ExitCode.h"
#include "HeadlessRunner.h"
#include "PlayRecord.h"
#include "Script.h"
#include "Target.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/platform/ServiceLog.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Widget.h"

namespace vroomly::player {
namespace {

constexpr const char* kMenuScene = "MenuScene";
// The in-level menu's buttons take a child out of the level, or on past it.
constexpr const char* kGameMenu = "GameMenuLayer";
constexpr float kSmallest = 16;           // points a side: smaller is a speck, not a thing
constexpr float kLargestShare = 0.3f;     // of the screen's area: larger is a background
constexpr float kFullScreenShare = 0.5f;  // a listener this large is a layer, not a thing
constexpr float kMovedPoints = 1;
constexpr float kTurnedDegrees = 1;
constexpr float kScaled = 0.02f;
constexpr int kFaded = 8;

axle::Rect screen() {
    axle::Engine* engine = axle::Engine::getInstance();
    axle::Vec2 origin = engine->getVisibleOrigin();
    axle::Size size = engine->getVisibleSize();
    return axle::Rect(origin.x, origin.y, size.width, size.height);
}

bool inGameMenu(const axle::Node* node) {
    for (; node; node = node->getParent())
        if (node->getName() == kGameMenu) return true;
    return false;
}

std::string sceneName() {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    return scene ? scene->getName() : std::string();
}

bool differs(const auto& a, const auto& b) {
    return std::abs(a.position.x - b.position.x) > kMovedPoints ||
           std::abs(a.position.y - b.position.y) > kMovedPoints || std::abs(a.rotation - b.rotation) > kTurnedDegrees ||
           std::abs(a.scaleX - b.scaleX) > kScaled || std::abs(a.scaleY - b.scaleY) > kScaled ||
           std::abs(a.opacity - b.opacity) > kFaded || a.texture != b.texture;
}

}  // namespace

// The seed is read from the member because the parameter has already been moved from.
Child::Child(HeadlessRunner& runner, Setup setup)
    : _runner(runner), _setup(std::move(setup)), _random(_setup.seed ^ 0x6368696cU) {}

// The callbacks capture this, so none may outlive the object.
Child::~Child() {
    _runner.setFrameObserver(nullptr);
    if (_audioObserver) axle::AudioEngine::getInstance()->removeObserver(_audioObserver);
    if (_serviceObserver) axle::ServiceLog::removeObserver(_serviceObserver);
    if (_record) std::fclose(_record);
}

bool Child::open(std::string& error) {
    if (_setup.recordPath.empty()) return true;
    _record = openPlayRecord(_setup.recordPath, "child", _setup.seed, _setup.epoch, _setup.width, _setup.height,
                             _setup.startScript, error);
    return _record != nullptr;
}

// Call it once the start script has run: the scene it finds is the child's level, unless that is
// the menu, in which case the first scene entered from there is.
int Child::run() {
    _scene = sceneName();
    if (_scene != kMenuScene) _level = _scene;
    _runner.setFrameObserver([this] { onFrame(); });
    _audioObserver = axle::AudioEngine::getInstance()->addObserver([this](const axle::AudioCall& call) {
        // Sounds start inside the frame being run, before it is counted.
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play") answered(_frame + 1);
    });
    _serviceObserver = axle::ServiceLog::addObserver([this](const axle::ServiceCall& call) {
        const axle::ServiceCall::Value* value = call.find("name");
        if (call.type != "screen" || !value || !std::holds_alternative<std::string>(*value)) return;
        const std::string& screen = std::get<std::string>(*value);
        // The level sequence (next, reload, the menu's play) says so before it opens a level.
        if (screen == "GameScene") _opened = true;
        if (screen == "BalloonsStart" && !_over && !_level.empty() && sceneName() == _level)
            _over = _result.ended = true;
    });
    _startFrame = _frame;
    _watching = true;
    const auto limit = static_cast<std::int64_t>(std::llround(_setup.seconds / HeadlessRunner::kFrameSeconds));
    std::vector<std::string> lines;
    int code = kExitOk;
    // Time is checked between gestures, so the last one is played out even if it passes the limit.
    while (!_over && _frame - _startFrame < limit) {
        lines.clear();
        bool touches = false;
        gesture(lines, touches);
        Gesture g;
        g.first = _frame + 1;
        // For down, up, wait, g.last is taken after the second line, i = 1. The game can end the
        // run midway, and then the remaining lines are not played.
        for (std::size_t i = 0; i < lines.size() && !_over; ++i) {
            if (!step(lines[i], code)) {
                finish();
                return code;
            }
            // The pause after a gesture is no part of it.
            if (i + 2 == lines.size() || lines.size() == 1) g.last = _frame;
        }
        if (g.last < g.first) g.last = _frame;
        if (touches) _gestures.push_back(g);
    }
    if (_over) _result.endSeconds = static_cast<double>(_frame - _startFrame) * HeadlessRunner::kFrameSeconds;
    finish();
    return kExitOk;
}

// Written and flushed before it is played, so a crash leaves the line that led to it in the
// record. A line that does not parse or run stops the child, with the reason in code.
bool Child::step(const std::string& line, int& code) {
    if (_record) {
        std::fprintf(_record, "%s\n", line.c_str());
        std::fflush(_record);
    }
    Script::Parsed parsed = Script::parse(line);
    if (parsed.error) {
        code = kExitFailed;
        return false;
    }
    code = _runner.run(parsed.script);
    return code == kExitOk;
}

// Runs after each frame. Within one scene it looks for movement; a change of scene is itself an
// answer and also decides how the run stands.
void Child::onFrame() {
    ++_frame;
    if (!_watching) return;
    std::string name = sceneName();
    if (name == _scene) {
        watchMotion();
        return;
    }
    answered(_frame);
    // The keys are nodes of the old scene. An empty map also makes the next pass a baseline.
    _tracks.clear();
    _scene = name;
    const bool opened = std::exchange(_opened, false);
    if (_over) return;
    if (name == kMenuScene || name.empty()) {
        if (!_level.empty()) _over = _result.left = true;
    } else if (_level.empty()) {
        _level = name;  // in from the menu: the child's level
    } else if (opened) {
        // The level moved on to the next one by itself: the child never touches the in-level menu.
        _over = _result.ended = true;
    } else {
        _level = name;  // the level's own next scene
    }
}

// Keeps the frames rising and without duplicates, which finish() needs for its binary search. A
// sound in frame 51 is noted as _frame + 1 while the counter is at 50, and movement found in the
// same frame then adds nothing.
void Child::answered(std::int64_t frame) {
    if (_answers.empty() || _answers.back() < frame) _answers.push_back(frame);
}

// Something still that starts to move, appears, vanishes or changes its picture.
void Child::watchMotion() {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    if (!scene) return;
    // On the first pass in a scene every node is new, and none of them counts as appearing.
    bool fresh = _tracks.empty();
    bool moved = false;
    std::vector<const axle::Node*> stack = {scene};
    while (!stack.empty()) {
        const axle::Node* node = stack.back();
        stack.pop_back();
        // The subtree of a hidden node is not stamped, so hiding something reads as vanishing.
        if (!node->isVisible()) continue;
        Looks now;
        now.position = node->getPosition();
        now.rotation = node->getRotation();
        now.scaleX = node->getScaleX();
        now.scaleY = node->getScaleY();
        now.opacity = node->getOpacity();
        if (auto* sprite = dynamic_cast<const axle::Sprite*>(node)) now.texture = sprite->getTexture();
        if (auto* particles = dynamic_cast<const axle::ParticleSystem*>(node))
            now.emitting = particles->isActive() && particles->getParticleCount() > 0;
        auto [it, added] = _tracks.try_emplace(node);
        Track& track = it->second;
        if (added) {
            track.looks = now;
            if (!fresh) moved = true;
        } else if (differs(now, track.looks)) {
            // Only a thing that was still for more than kStillFrames answers by moving; endless
            // animation does not count. The looks are replaced only past the limits, so slow drift
            // adds up: at 0.4 points a frame it shows in the third frame, at 1.2.
            if (_frame - track.movedFrame > kStillFrames) moved = true;
            track.looks = now;
            track.movedFrame = _frame;
        }
        track.seenFrame = _frame;
        for (const axle::Node* child : node->getChildren()) stack.push_back(child);
    }
    // Whatever was not stamped in this pass is gone or hidden. Its node may be deleted, so the
    // pointer is only a key here and must not be followed.
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        if (it->second.seenFrame == _frame) {
            ++it;
            continue;
        }
        moved = true;
        it = _tracks.erase(it);
    }
    if (moved) answered(_frame);
}

// Lists what a child could aim at: touchables from the touch listeners, things from the pictures
// and physics bodies in view. A node can be in both. It also refreshes _menuButtons, which
// onMenuButton() reads, so it has to come before any point is picked.
void Child::look(std::vector<Spot>& touchables, std::vector<Spot>& things) {
    axle::Engine* engine = axle::Engine::getInstance();
    axle::Scene* scene = engine->getRunningScene();
    _menuButtons.clear();
    if (!scene) return;
    axle::Rect view = screen();
    float area = view.size.width * view.size.height;
    // In a 1136 by 640 view the area is 727,040. A 600 by 400 box is 240,000, over the 0.3 share
    // of 218,112 and under the 0.5 share of 363,520, so it can be a touchable but not a thing.
    auto fits = [&](const axle::Rect& box, float share) {
        return box.intersectsRect(view) && box.size.width >= kSmallest && box.size.height >= kSmallest &&
               box.size.width * box.size.height <= share * area;
    };
    for (axle::EventListener* listener :
         engine->getEventDispatcher()->listenersInDispatchOrder(axle::EventListener::Type::TouchOneByOne)) {
        axle::Node* node = listener->getNode();
        if (!node || !node->isVisibleInTree()) continue;
        Spot spot{worldBox(node), nodeCentre(node)};
        if (inGameMenu(node)) {
            _menuButtons.push_back(spot.box);
            continue;
        }
        if (auto* widget = dynamic_cast<axle::Widget*>(node); widget && !widget->acceptsTouchAt(spot.point)) continue;
        if (fits(spot.box, kFullScreenShare)) touchables.push_back(spot);
    }
    std::vector<const axle::Node*> stack = {scene};
    while (!stack.empty()) {
        const axle::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible() || node->getName() == kGameMenu || node->getOpacity() == 0) continue;
        for (const axle::Node* child : node->getChildren()) stack.push_back(child);
        axle::PhysicsBody* body = axle::PhysicsBody::of(node);
        bool picture = dynamic_cast<const axle::Sprite*>(node) || dynamic_cast<const axle::Widget*>(node);
        if (!picture && !body) continue;
        Spot spot{worldBox(node), nodeCentre(node), body && body->isDynamic()};
        if (fits(spot.box, kLargestShare)) things.push_back(spot);
    }
}

int Child::chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

double Child::uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }

bool Child::onMenuButton(axle::Vec2 p) const {
    return std::any_of(_menuButtons.begin(), _menuButtons.end(),
                       [p](const axle::Rect& box) { return box.containsPoint(p); });
}

// Gives up after 20 tries and returns the last point even if it is on the menu, so a menu that
// fills the screen cannot hang the run.
axle::Vec2 Child::somewhere() {
    axle::Rect view = screen();
    axle::Vec2 p;
    for (int tries = 0; tries < 20; ++tries) {
        p = axle::Vec2(static_cast<float>(uniform(view.getMinX(), view.getMaxX())),
                       static_cast<float>(uniform(view.getMinY(), view.getMaxY())));
        if (!onMenuButton(p)) break;
    }
    return p;
}

// Near the middle of a thing, as a small finger lands; somewhere else when that is on the menu.
axle::Vec2 Child::pointIn(const Spot& spot) {
    // Up to 0.3 of the size either way: a box 100 points wide is hit within 30 of its centre.
    // Clamping keeps the point on screen when the thing is partly off it.
    float dx = spot.box.size.width * 0.3f, dy = spot.box.size.height * 0.3f;
    axle::Vec2 p = spot.point + axle::Vec2(static_cast<float>(uniform(-dx, dx)), static_cast<float>(uniform(-dy, dy)));
    axle::Rect view = screen();
    p = axle::Vec2(std::clamp(p.x, view.getMinX(), view.getMaxX()), std::clamp(p.y, view.getMinY(), view.getMaxY()));
    return onMenuButton(p) ? somewhere() : p;
}

// Rolls below 40 go to touchables, 40 to 87 to things and the last 12 anywhere. An empty list
// hands its share on: without touchables, things get all 88. Half the picks among things are kept
// for movable ones, if there are any.
axle::Vec2 Child::startPoint(const std::vector<Spot>& touchables, const std::vector<Spot>& things) {
    int roll = chance(100);
    if (roll < 40 && !touchables.empty())
        return pointIn(touchables[static_cast<std::size_t>(chance(static_cast<int>(touchables.size())))]);
    if (roll < 88 && !things.empty()) {
        std::vector<const Spot*> movable;
        for (const Spot& s : things)
            if (s.movable) movable.push_back(&s);
        if (!movable.empty() && chance(2) == 0)
            return pointIn(*movable[static_cast<std::size_t>(chance(static_cast<int>(movable.size())))]);
        return pointIn(things[static_cast<std::size_t>(chance(static_cast<int>(things.size())))]);
    }
    return somewhere();
}

// Six drags in ten end on another thing in view (where a child guesses the story wants it).
axle::Vec2 Child::endPoint(axle::Vec2 start, const std::vector<Spot>& touchables, const std::vector<Spot>& things) {
    if (chance(10) < 6) {
        std::vector<const Spot*> places;
        for (const std::vector<Spot>* list : {&touchables, &things})
            for (const Spot& s : *list)
                if (!s.box.containsPoint(start)) places.push_back(&s);
        if (!places.empty()) return pointIn(*places[static_cast<std::size_t>(chance(static_cast<int>(places.size())))]);
    }
    return somewhere();
}

// Of 100 rolls 38 tap, 34 drag, 12 press and hold, 8 use two fingers and 8 only wait. All but the
// last end with a wait line, which run() counts on when it marks the gesture's end.
void Child::gesture(std::vector<std::string>& lines, bool& touches) {
    std::vector<Spot> touchables, things;
    look(touchables, things);
    axle::Vec2 at = startPoint(touchables, things);
    std::string a = recordPoint(at);
    touches = true;
    int roll = chance(100);
    if (roll < 38) {
        lines = {"down 0 " + a, "up 0 " + a};
    } else if (roll < 72) {
        lines = {"drag " + a + " " + recordPoint(endPoint(at, touchables, things)) + " " +
                 recordSeconds(uniform(0.3, 1.5))};
    } else if (roll < 84) {
        lines = {"down 0 " + a, "wait " + recordSeconds(uniform(0.5, 3)), "up 0 " + a};
    } else if (roll < 92) {  // two fingers: one drags while the other taps or rests somewhere
        axle::Vec2 to = endPoint(at, touchables, things);
        std::string other = recordPoint(startPoint(touchables, things));
        lines = {"down 1 " + a, "down 2 " + other};
        // 12 to 41 steps, with the second finger lifting after any of them. At step 5 of 20 the
        // first finger is a quarter of the way along.
        const int steps = 12 + chance(30);
        const int lift = 1 + chance(steps);  // the resting finger always lifts before the dragging one
        for (int i = 1; i <= steps; ++i) {
            lines.push_back("move 1 " +
                            recordPoint(at + (to - at) * (static_cast<float>(i) / static_cast<float>(steps))));
            if (i == lift) lines.push_back("up 2 " + other);
        }
        lines.push_back("up 1 " + recordPoint(to));
    } else {
        touches = false;
        lines = {"wait " + recordSeconds(uniform(1, 4))};
        return;
    }
    lines.push_back("wait " + recordSeconds(uniform(0.1, 1)));
}

// Looks for the longest stretch of play that nothing answered. Gestures are taken in order; an
// answered one ends the stretch, and a quiet one extends it, or starts a new one after too long a
// pause.
void Child::finish() {
    _watching = false;
    _runner.setFrameObserver(nullptr);
    const auto window = static_cast<std::int64_t>(std::llround(kAnswerSeconds / HeadlessRunner::kFrameSeconds));
    const auto gap = static_cast<std::int64_t>(std::llround(kStretchGapSeconds / HeadlessRunner::kFrameSeconds));
    std::int64_t stretchStart = -1, previousLast = 0;
    double longest = 0, at = 0;
    for (const Gesture& g : _gestures) {
        // The first answer at or after the frame must come within the window. Both the start and
        // the end of the gesture get this chance.
        auto answeredFrom = [&](std::int64_t frame) {
            auto answer = std::lower_bound(_answers.begin(), _answers.end(), frame);
            return answer != _answers.end() && *answer <= frame + window;
        };
        bool heard = answeredFrom(g.first) || answeredFrom(g.last);
        if (heard) {
            stretchStart = -1;
        } else {
            // Unanswered gestures over frames 100 to 110 and 150 to 160 make one stretch of 60
            // frames if the pause of 40 is within gap; otherwise the second starts anew at 150.
            if (stretchStart < 0 || g.first - previousLast > gap) stretchStart = g.first;
            double length = static_cast<double>(g.last - stretchStart) * HeadlessRunner::kFrameSeconds;
            if (length > longest) {
                longest = length;
                at = static_cast<double>(stretchStart - _startFrame) * HeadlessRunner::kFrameSeconds;
            }
        }
        previousLast = g.last;
    }
    _result.longestUnanswered = longest;
    _result.longestAt = at;
    _result.gestures = static_cast<long>(_gestures.size());
}

std::string Child::report() const {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << "vroomly: child seed " << _setup.seed << " at " << _setup.width << "x" << _setup.height << ": ";
    if (_result.ended)
        out << "ended " << _result.endSeconds << " s";
    else if (_result.left)
        out << "ended no (left for the menu at " << _result.endSeconds << " s)";
    else
        out << "ended no (" << _setup.seconds << " s)";
    out << ", gestures " << _result.gestures << ", longest unanswered " << _result.longestUnanswered << " s at "
        << _result.longestAt << " s, level " << (_level.empty() ? "none" : _level) << "\n";
    if (_record) {
        // Whole seconds, as in the record's title line.
        out.precision(0);
        out << "replay: vroomly --headless --seed " << _setup.seed << " --epoch " << _setup.epoch << " --size "
            << _setup.width << "x" << _setup.height << " --script " << _setup.recordPath << "\n";
    }
    return out.str();
}

}  // namespace vroomly::player
