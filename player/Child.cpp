/*
 * Plays the game as a child would, with random gestures aimed at what the screen shows, and
 * measures how long the game leaves them unanswered. run picks a gesture, turns it into script
 * lines and passes each through step, which records it and runs it on the HeadlessRunner.
 * Meanwhile the frame, audio and service observers advance the frame count, collect the frames in
 * which something answered and notice the end of the level. finish then matches gestures against
 * answers, and report puts the result into words. open comes before run if the play is to be
 * recorded, and report after it.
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
#include "axle/ui/ScrollView.h"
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

// The visible area need not start at 0,0, so its origin goes into the rectangle that points are
// drawn from and clamped to.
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

// watchMotion replaces the stored looks only when this returns true, so slow changes add up: a
// node creeping 0.4 points a frame differs on the third frame, at 1.2 points.
bool differs(const auto& a, const auto& b) {
    return std::abs(a.position.x - b.position.x) > kMovedPoints ||
           std::abs(a.position.y - b.position.y) > kMovedPoints || std::abs(a.rotation - b.rotation) > kTurnedDegrees ||
           std::abs(a.scaleX - b.scaleX) > kScaled || std::abs(a.scaleY - b.scaleY) > kScaled ||
           std::abs(a.opacity - b.opacity) > kFaded || a.texture != b.texture;
}

}  // namespace

// _random is seeded from _setup, since the parameter has been moved from by then; _setup therefore
// has to be declared before it. The same seed repeats the same choices as long as the screen
// offers the same things.
Child::Child(HeadlessRunner& runner, Setup setup)
    : _runner(runner), _setup(std::move(setup)), _random(_setup.seed ^ 0x6368696cU) {}

// The observers capture this and must not outlive it. Their ids are tested because run may never
// have registered them.
Child::~Child() {
    _runner.setFrameObserver(nullptr);
    if (_audioObserver) axle::AudioEngine::getInstance()->removeObserver(_audioObserver);
    if (_serviceObserver) axle::ServiceLog::removeObserver(_serviceObserver);
    if (_record) std::fclose(_record);
}

bool Child::open(std::string& error) {
    // No path means nothing to record, which is not an error.
    if (_setup.recordPath.empty()) return true;
    _record = openPlayRecord(_setup.recordPath, "child", _setup.seed, _setup.epoch, _setup.width, _setup.height,
                             _setup.startScript, error);
    return _record != nullptr;
}

int Child::run() {
    // Taken before the frame observer is set, so that the scene the child starts in does not look
    // like a change of scene. Started in the menu, the child has no level yet and _level stays
    // empty.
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
        // The balloons mean the end only in the level the child is playing, which the running
        // scene's name has to confirm.
        if (screen == "BalloonsStart" && !_over && !_level.empty() && sceneName() == _level)
            _over = _result.ended = true;
    });
    _startFrame = _frame;
    _watching = true;
    // The limit is tested between gestures, so the last one runs to its end and the play may go a
    // little past it.
    const auto limit = static_cast<std::int64_t>(std::llround(_setup.seconds / HeadlessRunner::kFrameSeconds));
    std::vector<std::string> lines;
    int code = kExitOk;
    while (!_over && _frame - _startFrame < limit) {
        lines.clear();
        bool touches = false;
        if (_setup.toddler)
            toddlerGesture(lines, touches);
        else
            gesture(lines, touches);
        Gesture g;
        // _frame counts the frames already run, so the next one is the first that can show an
        // effect of this gesture.
        g.first = _frame + 1;
        for (std::size_t i = 0; i < lines.size() && !_over; ++i) {
            if (!step(lines[i], code)) {
                // The observer is dropped and the result filled in even when a line fails, so
                // report still has the play up to that point.
                finish();
                return code;
            }
            // The pause after a gesture is no part of it.
            if (i + 2 == lines.size() || lines.size() == 1) g.last = _frame;
        }
        // If no frame ran before the pause, the end noted above lies one before the start; the
        // frame reached by now is taken instead.
        if (g.last < g.first) g.last = _frame;
        // Plain waiting asks nothing of the game, so it is not held against it as an unanswered
        // gesture.
        if (touches) _gestures.push_back(g);
    }
    // Set for both ways out, the level's end and a return to the menu, since report prints it for
    // either.
    if (_over) _result.endSeconds = static_cast<double>(_frame - _startFrame) * HeadlessRunner::kFrameSeconds;
    finish();
    return kExitOk;
}

bool Child::step(const std::string& line, int& code) {
    // Written and flushed before the line is run, so a line that brings the program down is still
    // in the record.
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

void Child::onFrame() {
    // Counting comes first and goes on even when nothing is watched, so that the frame numbers
    // stored elsewhere stay in step with the runner.
    ++_frame;
    if (!_watching) return;
    std::string name = sceneName();
    if (name == _scene) {
        watchMotion();
        return;
    }
    // A change of scene is an answer in itself. The tracks are keyed by nodes of the scene just
    // left, so they are emptied and the next frame starts a fresh set.
    answered(_frame);
    _tracks.clear();
    _scene = name;
    // The flag is used up by each change of scene. The menu's play sets it too; left standing
    // after that first change, it would make the level's own next scene look like the end.
    const bool opened = std::exchange(_opened, false);
    if (_over) return;
    if (name == kMenuScene || name.empty()) {
        // With no level entered yet the child is still finding its way through the menu, and play
        // goes on.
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

void Child::answered(std::int64_t frame) {
    // Keeps the frames in rising order without repeats, which the binary search in finish needs. A
    // sound during frame 120 is noted as 120 while _frame is still 119; motion found at the end of
    // that frame is then dropped as a repeat.
    if (_answers.empty() || _answers.back() < frame) _answers.push_back(frame);
}

// Something still that starts to move, appears, vanishes or changes its picture.
void Child::watchMotion() {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    if (!scene) return;
    // On the first look at a scene all nodes are new, which says nothing about an answer; that
    // pass just fills the tracks.
    bool fresh = _tracks.empty();
    bool moved = false;
    std::vector<const axle::Node*> stack = {scene};
    while (!stack.empty()) {
        const axle::Node* node = stack.back();
        stack.pop_back();
        // A hidden node is left out with all below it, so hiding a branch shows up in the sweep
        // below as its nodes vanishing.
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
            // Only the start of a movement counts. A node that keeps moving renews movedFrame each
            // time, so an endless idle animation does not pass for an answer again and again.
            if (_frame - track.movedFrame > kStillFrames) moved = true;
            track.looks = now;
            track.movedFrame = _frame;
        }
        track.seenFrame = _frame;
        for (const axle::Node* child : node->getChildren()) stack.push_back(child);
    }
    // What was tracked but not seen this frame has been hidden or removed. The key is not followed
    // here, since the node may already be destroyed.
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

// Fills touchables from the touch listeners in the scene and things from its pictures and physics
// bodies. It also renews _menuButtons, which onMenuButton relies on, so it has to run before any
// point is chosen.
void Child::look(std::vector<Spot>& touchables, std::vector<Spot>& things) {
    axle::Engine* engine = axle::Engine::getInstance();
    axle::Scene* scene = engine->getRunningScene();
    _menuButtons.clear();
    if (!scene) return;
    axle::Rect view = screen();
    float area = view.size.width * view.size.height;
    // A box partly on the screen is enough. On a 1000 by 600 screen a listener may cover up to
    // 300000 square points and a picture up to 180000.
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
            // Stored before the size test, so that even a very small or large menu button is kept
            // clear of.
            _menuButtons.push_back(spot.box);
            continue;
        }
        // A widget may have a listener and still turn down a touch at its centre; such a widget is
        // no target.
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
        // A dynamic body can be moved about, which makes it a likelier start for a drag in
        // startPoint.
        Spot spot{worldBox(node), nodeCentre(node), body && body->isDynamic()};
        if (fits(spot.box, kLargestShare)) things.push_back(spot);
    }
}

namespace {

// The order of these entries is the drawing order, by which lookAsAToddler tells what lies over
// what. Entries that are not shown stay in the list but neither get picked nor cover others.
struct Drawn {
    const axle::Node* node;
    axle::Rect box;
    bool shown;  // drawn with some opacity, inside any scrolling panel holding it
};

// Children with negative z before the parent, the rest after: the drawing order.
void collectDrawn(const axle::Node* node, const axle::Rect* panel, std::vector<Drawn>& out) {
    if (!node->isVisible() || node->getName() == kGameMenu) return;
    axle::Rect inner;
    // Inside nested panels the innermost one decides. inner lives in this call and is passed down
    // only to deeper calls, so the pointer stays valid while it is used.
    if (dynamic_cast<const axle::ScrollView*>(node)) {
        inner = worldBox(node);
        panel = &inner;
    }
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first child that is not negative, so it counts on the children being sorted by
    // z; the second loop goes on from the same index.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawn(children[i], panel, out);
    if (dynamic_cast<const axle::Sprite*>(node) || dynamic_cast<const axle::Widget*>(node)) {
        const axle::Rect box = worldBox(node);
        const axle::Vec2 centre(box.getMidX(), box.getMidY());
        out.push_back({node, box, node->getOpacity() > 0 && (!panel || panel->containsPoint(centre))});
    }
    for (; i < children.size(); ++i) collectDrawn(children[i], panel, out);
}

}  // namespace

void Child::lookAsAToddler(std::vector<Spot>& things) {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    if (!scene) return;
    std::vector<Drawn> drawn;
    collectDrawn(scene, nullptr, drawn);
    const axle::Rect view = screen();
    const float area = view.size.width * view.size.height;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        const axle::Vec2 centre(d.box.getMidX(), d.box.getMidY());
        // Stricter than look: the centre has to be on the screen, not just a corner of the box.
        if (!d.shown || !view.containsPoint(centre) || d.box.size.width < kSmallest || d.box.size.height < kSmallest ||
            d.box.size.width * d.box.size.height > kLargestShare * area)
            continue;
        // Hidden wholly under a larger, opaque picture drawn later.
        bool hidden = false;
        for (std::size_t j = i + 1; j < drawn.size() && !hidden; ++j) {
            const Drawn& over = drawn[j];
            // Two opposite corners inside are enough for upright boxes. A 100 by 100 thing is
            // hidden by a 150 by 150 picture (22500 against 20000) but not by one of 140 by 140
            // (19600), so pictures of similar size do not hide each other.
            hidden = over.shown && over.node->getOpacity() > 200 && over.box.containsPoint(d.box.origin) &&
                     over.box.containsPoint(axle::Vec2(d.box.getMaxX(), d.box.getMaxY())) &&
                     over.box.size.width * over.box.size.height > 2 * d.box.size.width * d.box.size.height;
        }
        if (hidden) continue;
        axle::PhysicsBody* body = axle::PhysicsBody::of(d.node);
        things.push_back({d.box, nodeCentre(d.node), body && body->isDynamic()});
    }
}

// Gives 0 to n - 1, so chance(100) < 8 holds 8 times in 100. n must be at least 1, which is why
// callers make sure a list is not empty before they draw from it.
int Child::chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

// The standard leaves the exact results of its distributions to each library, so a seed may play
// differently on another platform; the recorded lines hold the points and times already drawn.
double Child::uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }

bool Child::onMenuButton(axle::Vec2 p) const {
    return std::any_of(_menuButtons.begin(), _menuButtons.end(),
                       [p](const axle::Rect& box) { return box.containsPoint(p); });
}

axle::Vec2 Child::somewhere() {
    axle::Rect view = screen();
    axle::Vec2 p;
    // The number of tries is bounded in case the buttons fill much of the view; after 20 misses
    // the last point is returned as it is.
    for (int tries = 0; tries < 20; ++tries) {
        p = axle::Vec2(static_cast<float>(uniform(view.getMinX(), view.getMaxX())),
                       static_cast<float>(uniform(view.getMinY(), view.getMaxY())));
        if (!onMenuButton(p)) break;
    }
    return p;
}

// Near the middle of a thing, as a small finger lands; somewhere else when that is on the menu.
axle::Vec2 Child::pointIn(const Spot& spot) {
    // Up to 30 percent of each side from the centre, so a 100 point wide thing is hit within 30
    // points of its middle. The centre of a thing partly off the screen may lie outside, hence the
    // clamp.
    float dx = spot.box.size.width * 0.3f, dy = spot.box.size.height * 0.3f;
    axle::Vec2 p = spot.point + axle::Vec2(static_cast<float>(uniform(-dx, dx)), static_cast<float>(uniform(-dy, dy)));
    axle::Rect view = screen();
    p = axle::Vec2(std::clamp(p.x, view.getMinX(), view.getMaxX()), std::clamp(p.y, view.getMinY(), view.getMaxY()));
    return onMenuButton(p) ? somewhere() : p;
}

axle::Vec2 Child::startPoint(const std::vector<Spot>& touchables, const std::vector<Spot>& things) {
    // With both lists filled, 40 in 100 starts go to a listener, 48 to a thing and 12 anywhere. An
    // empty list passes its share on: without touchables, rolls below 40 go to the things too.
    int roll = chance(100);
    if (roll < 40 && !touchables.empty())
        return pointIn(touchables[static_cast<std::size_t>(chance(static_cast<int>(touchables.size())))]);
    if (roll < 88 && !things.empty()) {
        std::vector<const Spot*> movable;
        for (const Spot& s : things)
            if (s.movable) movable.push_back(&s);
        // Half the time the choice is limited to movable things, so a few loose items are not lost
        // among many still pictures.
        if (!movable.empty() && chance(2) == 0)
            return pointIn(*movable[static_cast<std::size_t>(chance(static_cast<int>(movable.size())))]);
        return pointIn(things[static_cast<std::size_t>(chance(static_cast<int>(things.size())))]);
    }
    return somewhere();
}

// Six drags in ten end on another thing in view (where a child guesses the story wants it).
axle::Vec2 Child::endPoint(axle::Vec2 start, const std::vector<Spot>& touchables, const std::vector<Spot>& things) {
    if (chance(10) < 6) {
        // Places under the starting finger are left out, or the drag could go nowhere. A node
        // found in both lists stands here twice and is twice as likely.
        std::vector<const Spot*> places;
        for (const std::vector<Spot>* list : {&touchables, &things})
            for (const Spot& s : *list)
                if (!s.box.containsPoint(start)) places.push_back(&s);
        if (!places.empty()) return pointIn(*places[static_cast<std::size_t>(chance(static_cast<int>(places.size())))]);
    }
    return somewhere();
}

void Child::gesture(std::vector<std::string>& lines, bool& touches) {
    std::vector<Spot> touchables, things;
    look(touchables, things);
    // Drawn before the kind of gesture, even if that turns out to be a wait. Adding, dropping or
    // reordering draws changes all that follows for the same seed.
    axle::Vec2 at = startPoint(touchables, things);
    std::string a = recordPoint(at);
    touches = true;
    int roll = chance(100);
    // The rolls share out as 38 taps, 34 drags, 12 long presses, 8 with two fingers and 8 waits in
    // 100.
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
        const int steps = 12 + chance(30);
        // At the latest the second finger lifts right after the last move, still ahead of the "up
        // 1" line.
        const int lift = 1 + chance(steps);  // the resting finger always lifts before the dragging one
        for (int i = 1; i <= steps; ++i) {
            lines.push_back("move 1 " +
                            recordPoint(at + (to - at) * (static_cast<float>(i) / static_cast<float>(steps))));
            if (i == lift) lines.push_back("up 2 " + other);
        }
        lines.push_back("up 1 " + recordPoint(to));
    } else {
        // Tells run not to list this as a gesture; the single line needs no pause after it.
        touches = false;
        lines = {"wait " + recordSeconds(uniform(1, 4))};
        return;
    }
    // run takes the last line for the pause and ends the gesture at the one before it, so exactly
    // one pause must close the list.
    lines.push_back("wait " + recordSeconds(uniform(0.1, 1)));
}

// A point between near and far away in any direction. At the screen's edge the clamp can bring it
// closer than near, and if it lands on a menu button the given point is returned instead.
axle::Vec2 Child::beside(axle::Vec2 point, double near, double far) {
    const double angle = uniform(0, 2 * 3.14159265358979);
    const double distance = uniform(near, far);
    axle::Vec2 p = point + axle::Vec2(static_cast<float>(std::cos(angle) * distance),
                                      static_cast<float>(std::sin(angle) * distance));
    axle::Rect view = screen();
    p = axle::Vec2(std::clamp(p.x, view.getMinX() + 1, view.getMaxX() - 1),
                   std::clamp(p.y, view.getMinY() + 1, view.getMaxY() - 1));
    return onMenuButton(p) ? point : p;
}

// A finger moving from `from` to `to` a frame at a time, straying up to `wander` points.
void Child::path(std::vector<std::string>& lines, int finger, axle::Vec2 from, axle::Vec2 to, double seconds,
                 double wander) {
    // One move line stands for one frame, so the count sets the speed. At least two steps keep one
    // stray point before the exact end.
    const auto steps = std::max(2L, std::lround(seconds / HeadlessRunner::kFrameSeconds));
    axle::Vec2 stray;
    const std::string name = std::to_string(finger);
    for (long i = 1; i <= steps; ++i) {
        // A drifting error, not a jitter: each step keeps nine tenths of it and adds at most a
        // tenth of wander. With wander 150 a step adds up to 15 on each axis, and the sum can
        // approach 15 / (1 - 0.9) = 150 but not pass it.
        stray = stray * 0.9f + axle::Vec2(static_cast<float>(uniform(-wander, wander)) * 0.1f,
                                          static_cast<float>(uniform(-wander, wander)) * 0.1f);
        axle::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        // The last step goes without the error, so the finger is where the following "up" line
        // lifts it.
        if (i < steps) at = at + stray;
        axle::Rect view = screen();
        at = axle::Vec2(std::clamp(at.x, view.getMinX(), view.getMaxX()),
                        std::clamp(at.y, view.getMinY(), view.getMaxY()));
        lines.push_back("move " + name + " " + recordPoint(at));
    }
}

void Child::toddlerGesture(std::vector<std::string>& lines, bool& touches) {
    // Now and then it only watches, for a long while.
    if (chance(100) < 8) {
        touches = false;
        lines = {"wait " + recordSeconds(uniform(10, 20))};
        return;
    }
    std::vector<Spot> touchables, things;
    look(touchables, things);  // for the in-level menu's buttons, which it leaves alone
    // look's idea of things is thrown away; what matters here is the list of menu buttons it
    // renewed.
    things.clear();
    lookAsAToddler(things);
    // What it sees; it knows nothing of what answers.
    auto seen = [&]() -> axle::Vec2 {
        if (things.empty()) return somewhere();
        const Spot& spot = things[static_cast<std::size_t>(chance(static_cast<int>(things.size())))];
        const axle::Vec2 on = pointIn(spot);
        // As often beside the thing as on it: 20 to 60 points off.
        return chance(2) == 0 ? on : beside(on, 20, 60);
    };
    touches = true;
    int roll = chance(100);
    if (roll < 30) {  // a tap, sometimes the same place again and again
        const axle::Vec2 at = seen();
        // One tap in four is repeated, two to four times in all, each within 8 points of the same
        // place.
        const int taps = chance(4) == 0 ? 2 + chance(3) : 1;
        for (int i = 0; i < taps; ++i) {
            const std::string a = recordPoint(beside(at, 0, 8));
            lines.insert(lines.end(), {"down 0 " + a, "wait " + recordSeconds(uniform(0.05, 0.3)), "up 0 " + a});
            // No pause after the last tap, since the common one at the end follows; a second would
            // be counted into the gesture.
            if (i + 1 < taps) lines.push_back("wait " + recordSeconds(uniform(0.3, 0.8)));
        }
    } else if (roll < 65) {  // a slow drag, from a thing or from nowhere, that misses its end
        const axle::Vec2 from = chance(5) == 0 ? somewhere() : seen();
        axle::Vec2 goal = seen();
        // A third of the drags each stop short, overshoot or wander widely. From x 100 towards
        // 300, a factor of 0.5 ends at 200 and one of 1.2 at 340, before the clamp to the screen.
        const int miss = chance(3);
        if (miss == 0) goal = from + (goal - from) * static_cast<float>(uniform(0.4, 0.8));  // stops short
        if (miss == 1) goal = from + (goal - from) * static_cast<float>(uniform(1.1, 1.5));  // overshoots
        const axle::Rect view = screen();
        goal = axle::Vec2(std::clamp(goal.x, view.getMinX(), view.getMaxX()),
                          std::clamp(goal.y, view.getMinY(), view.getMaxY()));
        lines.push_back("down 0 " + recordPoint(from));
        path(lines, 0, from, goal, uniform(0.6, 2.5), miss == 2 ? 150 : 30);
        // One time in three the finger rests at the end before it lifts.
        if (chance(3) == 0) lines.push_back("wait " + recordSeconds(uniform(0.2, 1)));
        lines.push_back("up 0 " + recordPoint(goal));
    } else if (roll < 80) {  // a long press
        const std::string a = recordPoint(seen());
        lines = {"down 0 " + a, "wait " + recordSeconds(uniform(0.8, 4)), "up 0 " + a};
    } else {  // a palm: three to five fingers, pressed, maybe pushed a little, lifted
        const axle::Vec2 centre = seen();
        // Three fingers are the least, which is what ChildHelp takes for a palm.
        const int fingers = 3 + chance(3);
        std::vector<axle::Vec2> at;
        for (int f = 0; f < fingers; ++f) {
            at.push_back(beside(centre, 10, 60));
            lines.push_back("down " + std::to_string(f + 1) + " " + recordPoint(at.back()));
        }
        const axle::Vec2 push(static_cast<float>(uniform(-40, 40)), static_cast<float>(uniform(-40, 40)));
        const auto steps = 6 + chance(40);
        // The fingers take turns, one move a step: with three, step 1 moves the second, step 2 the
        // third and step 3 the first. At least 6 steps for at most 5 fingers give each one a turn.
        for (int i = 1; i <= steps; ++i)
            for (int f = 0; f < fingers; ++f)
                if (i % fingers == f)
                    lines.push_back("move " + std::to_string(f + 1) + " " +
                                    recordPoint(at[static_cast<std::size_t>(f)] +
                                                push * (static_cast<float>(i) / static_cast<float>(steps))));
        // The last finger down is the first to lift, each at its fully pushed place even if its
        // last move fell short of that.
        for (int f = fingers - 1; f >= 0; --f)
            lines.push_back("up " + std::to_string(f + 1) + " " + recordPoint(at[static_cast<std::size_t>(f)] + push));
    }
    // Slow: a pause of one to four seconds before the next try.
    lines.push_back("wait " + recordSeconds(uniform(1, 4)));
}

void Child::finish() {
    _watching = false;
    _runner.setFrameObserver(nullptr);
    // Both spans become whole frames, the unit in which gestures and answers are stored.
    const auto window = static_cast<std::int64_t>(std::llround(kAnswerSeconds / HeadlessRunner::kFrameSeconds));
    const auto gap = static_cast<std::int64_t>(std::llround(kStretchGapSeconds / HeadlessRunner::kFrameSeconds));
    std::int64_t stretchStart = -1, previousLast = 0;
    double longest = 0, at = 0;
    for (const Gesture& g : _gestures) {
        auto answeredFrom = [&](std::int64_t frame) {
            auto answer = std::lower_bound(_answers.begin(), _answers.end(), frame);
            return answer != _answers.end() && *answer <= frame + window;
        };
        // An answer counts within the window after either the start or the end, so a thing that
        // reacts only on release still clears a long press.
        bool heard = answeredFrom(g.first) || answeredFrom(g.last);
        if (heard) {
            stretchStart = -1;
        } else {
            // Unanswered gestures in a row form one stretch, unless the pause between two is
            // longer than gap. Gestures over frames 100 to 120 and 150 to 170, with a gap of at
            // least 30 allowed, make a stretch of 70 frames from 100.
            if (stretchStart < 0 || g.first - previousLast > gap) stretchStart = g.first;
            double length = static_cast<double>(g.last - stretchStart) * HeadlessRunner::kFrameSeconds;
            // Being strictly longer is required, so the earliest of equal stretches is the one
            // reported.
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
    // The end of the level is tested first; with neither flag set the time ran out, and the full
    // time allowed is printed.
    if (_result.ended)
        out << "ended " << _result.endSeconds << " s";
    else if (_result.left)
        out << "ended no (left for the menu at " << _result.endSeconds << " s)";
    else
        out << "ended no (" << _setup.seconds << " s)";
    out << ", gestures " << _result.gestures << ", longest unanswered " << _result.longestUnanswered << " s at "
        << _result.longestAt << " s, level " << (_level.empty() ? "none" : _level) << "\n";
    // The replay command needs the recorded script, so it is printed only when there is one.
    if (_record) {
        out.precision(0);
        out << "replay: vroomly --headless --seed " << _setup.seed << " --epoch " << _setup.epoch << " --size "
            << _setup.width << "x" << _setup.height << " --script " << _setup.recordPath << "\n";
    }
    return out.str();
}

}  // namespace vroomly::player
