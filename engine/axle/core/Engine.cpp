/*
 * Runs the frame loop and holds the services, the view and the running scene. A scene change goes
 * through a pending slot: replaceScene fills it, and step empties it after input by taking the old
 * scene off the stage, draining the pool and entering the new one. View turns a frame size and a
 * policy into scales and a design size, and fitScreen compares the visible size with the scene's
 * layout to decide on a new layout. The single instance is made on first use and destroyed by
 * reset, which ends the scene before the services it uses.
 */
#include "axle/core/Engine.h"

#include <algorithm>
#include <utility>

#include "axle/actions/ActionManager.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Scene.h"
#include "axle/core/Scheduler.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Clock.h"
#include "axle/scene/LayoutPass.h"

namespace axle {

View* View::create(const std::string& name, const Rect& frame, float zoom) {
    auto* view = new View();
    view->_name = name;
    view->_frameSize = frame.size;
    view->_zoom = zoom;
    view->_designSize = frame.size;
    view->autorelease();
    return view;
}

void View::setFrameSize(const Size& size) {
    Node::markDrawDirty();
    _frameSize = size;
    applyPolicy();
}

float View::getMillimetresPerPoint() const {
    const float height = getVisibleSize().height;
    return _physicalHeight > 0 && height > 0 ? _physicalHeight / height : 0;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _requestedDesign = Size(width, height);
    _policy = policy;
    _hasDesign = true;
    applyPolicy();
}

void View::applyPolicy() {
    // Keeps the last scales until a design size was requested and both sizes are positive; the
    // divisions below rely on it.
    if (!_hasDesign || _requestedDesign.width <= 0 || _requestedDesign.height <= 0 || _frameSize.width <= 0 ||
        _frameSize.height <= 0) {
        return;
    }
    _scaleX = _frameSize.width / _requestedDesign.width;
    _scaleY = _frameSize.height / _requestedDesign.height;
    _designSize = _requestedDesign;
    switch (_policy) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::ShowAll:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FixedHeight:
            _scaleX = _scaleY;
            // The height sets the scale and the width follows the frame: a 400 by 400 design in a
            // 1000 by 500 frame gets scale 1.25 and becomes 800 wide.
            _designSize.width = _frameSize.width / _scaleX;
            break;
        case ResolutionPolicy::FixedWidth:
            _scaleY = _scaleX;
            _designSize.height = _frameSize.height / _scaleY;
            break;
    }
}

Size View::getVisibleSize() const {
    // The larger scale fills the frame and crops the design. A 400 by 400 design in a 1000 by 500
    // frame scales by 2.5, so 400 by 200 points show, starting at (0, 100).
    if (_policy == ResolutionPolicy::NoBorder) {
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    return _designSize;
}

Vec2 View::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NoBorder) {
        Size visible = getVisibleSize();
        return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
    }
    return Vec2::zero();
}

namespace {
Engine* gEngine = nullptr;
const Size kDefaultWinSize(1136, 640);
}  // namespace

Engine::Engine() : _scheduler(new Scheduler()), _actions(new ActionManager()), _dispatcher(new EventDispatcher()) {}

Engine::~Engine() {
    _afterInput.clear();
    if (_running) {
        _running->onExit();
        _running->cleanup();
    }
    _running.reset();
    _pending.reset();
    _view.reset();
    // Releases queued while the scene left run here, with the three services still in place.
    AutoreleasePool::shared().drain();
    _actions->clear();
    _scheduler->clear();
    // Nodes destroyed below still find the services they unregister from, until each is gone.
    delete std::exchange(_dispatcher, nullptr);
    delete std::exchange(_actions, nullptr);
    delete std::exchange(_scheduler, nullptr);
    // Whatever the services queued as they went is released now; the service getters return null
    // by this point, which a node's destructor checks for.
    AutoreleasePool::shared().drain();
}

Engine* Engine::getInstance() {
    if (!gEngine) gEngine = new Engine();
    return gEngine;
}

Engine* Engine::current() { return gEngine; }

void Engine::reset() {
    delete gEngine;
    // Cleared after the delete, so that nodes dying inside the destructor still reach the engine
    // through current().
    gEngine = nullptr;
}

void Engine::runWithScene(Scene* scene) {
    if (_running) {
        replaceScene(scene);
        return;
    }
    _running = scene;
    Node::markDrawDirty();
    if (scene) {
        if (_sceneEnterHook) _sceneEnterHook(scene);
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
}

void Engine::replaceScene(Scene* scene) { _pending = scene; }

void Engine::swapScenes() {
    // Emptying the slot first lets a replaceScene call made during the exit or enter below wait
    // there for the next frame instead of being lost.
    RefPtr<Scene> next = std::move(_pending);
    _pending.reset();
    if (_running) {
        // Still the running scene while it leaves: a scene run from its exit code waits its turn.
        RefPtr<Scene> old = _running;
        old->onExit();
        old->cleanup();
        _running.reset();
        old.reset();
        // The old scene's last references (autoreleased helpers) go before the new one enters.
        AutoreleasePool::shared().drain();
    }
    _running = next;
    Node::markDrawDirty();
    // Made before the screen last changed: it enters laid out for the screen it meets.
    fitScreen();
    if (_running) {
        if (_sceneEnterHook) _sceneEnterHook(_running.get());
        _running->onEnter();
        _running->onEnterTransitionDidFinish();
    }
}

void Engine::step(float dt) {
    fitScreen();
    if (_inputPump) _inputPump();
    for (std::vector<std::function<void()>> due; !_afterInput.empty();) {
        // The batch is swapped out because a callback may queue another one; that one lands in the
        // emptied list and runs in the next turn of this loop, still within the frame.
        due.swap(_afterInput);
        for (auto& then : due) then();
        due.clear();
    }
    if (_pending) swapScenes();
    _actions->update(dt);
    _scheduler->update(dt);
    AudioEngine::getInstance()->update(dt);
    if (_running) {
        RefPtr<Scene> scene = _running;
        scene->stepSystems(dt);
    }
    if (_render && _running) _render(_running.get());
    ++_frames;
    Clock::advance(dt);
    AutoreleasePool::shared().drain();
}

double Engine::getSecondsToNextChange() const {
    if (_pending || _actions->hasActiveActions() || _scheduler->hasActiveUpdates()) return 0;
    if (_running && _running->hasSystems()) return 0;
    return _scheduler->secondsToNextTimer();
}

void Engine::stepFrame() { step(static_cast<float>(_interval)); }

void Engine::setView(View* view) { _view = view; }

void Engine::fitScreen() {
    // Costs one size comparison while nothing changed, so it can run at each step.
    if (_running && _running->getLayoutSize() != getVisibleSize()) LayoutPass::fitScreen(_running.get());
}

Size Engine::getWinSize() const { return _view ? _view->getDesignResolutionSize() : kDefaultWinSize; }

Size Engine::getVisibleSize() const { return _view ? _view->getVisibleSize() : kDefaultWinSize; }

Vec2 Engine::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::zero(); }

}  // namespace axle
