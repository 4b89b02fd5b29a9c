#pragma once
// The engine: the running scene, the frame loop and the screen.
//
// One frame (step) runs, in order: queued input, a pending scene replacement,
// actions, scheduled callbacks, scene systems (physics), rendering, and the
// autorelease pool drain. Scene replacement is deferred to the next frame so a
// handler that replaces the scene never runs on a destroyed one; the old scene
// leaves the stage and is released before the new one enters.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"

namespace axle {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

// How the design resolution maps onto the frame. The values are stable codes.
enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2, FixedHeight = 3, FixedWidth = 4 };

// The drawing surface: its frame size in pixels and the design resolution.
class View : public Ref {
public:
    static View* create(const std::string& name, const Rect& frame, float zoom = 1.0f);
    const std::string& getName() const { return _name; }
    Size getFrameSize() const { return _frameSize; }
    void setFrameSize(const Size& size);
    float getFrameZoomFactor() const { return _zoom; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // Points to pixels.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The frame's physical height as the host measured it (display DPI, a page's CSS size);
    // 0 when unknown. It only ever grows what a finger must hit.
    void setPhysicalHeight(float millimetres) { _physicalHeight = millimetres; }
    float getPhysicalHeight() const { return _physicalHeight; }
    // Millimetres per point across the visible height; 0 when the physical height is unknown.
    float getMillimetresPerPoint() const;

private:
    View() = default;
    void applyPolicy();
    std::string _name;
    Size _frameSize;
    float _zoom = 1.0f;
    Size _requestedDesign;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::ExactFit;
    bool _hasDesign = false;
    float _scaleX = 1, _scaleY = 1;
    float _physicalHeight = 0;
};

class Engine {
public:
    static Engine* getInstance();
    // The engine if one exists, without making one (destructors running after a reset).
    static Engine* current();
    // Ends the running scene and clears every service: a fresh engine for the next test.
    static void reset();

    // Scenes
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _running.get(); }
    Scene* getPendingScene() const { return _pending.get(); }

    // The frame
    void step(float dt);
    // step() with the animation interval.
    void stepFrame();
    std::uint64_t getTotalFrames() const { return _frames; }
    double getAnimationInterval() const { return _interval; }
    void setAnimationInterval(double seconds) { _interval = seconds; }
    // Game seconds until the running scene may change with no input: 0 while a scene waits to
    // enter, actions run, or per-frame updates or scene systems (physics) are scheduled; the
    // next timer's time otherwise; infinity when nothing is scheduled. A host may sleep that long.
    double getSecondsToNextChange() const;
    // A stopped loop makes the host stop calling step().
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }

    // Screen
    View* getView() const { return _view.get(); }
    void setView(View* view);
    // The design size after the resolution policy (the design size when there is no view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Lays the running scene out again when the visible size changed since it was laid out
    // (LayoutPass::fitScreen). Each step does it first; a host that draws at once after the
    // view's frame size changed calls it then.
    void fitScreen();

    // Services
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actions; }
    EventDispatcher* getEventDispatcher() const { return _dispatcher; }

    // Host hooks: input pumped at the start of a frame; rendering after physics.
    void setInputPump(std::function<void()> pump) { _inputPump = std::move(pump); }
    // Runs `then` once this frame's touches are all in, before anything moves or the clock
    // advances: a touch handler that must see every finger landing with its own decides there.
    void afterInput(std::function<void()> then) { _afterInput.push_back(std::move(then)); }
    void setRenderer(std::function<void(Scene*)> render) { _render = std::move(render); }
    // Called with each scene just before it enters the stage (event logs).
    void setSceneEnterHook(std::function<void(Scene*)> hook) { _sceneEnterHook = std::move(hook); }

private:
    Engine();
    ~Engine();
    void swapScenes();

    RefPtr<Scene> _running;
    RefPtr<Scene> _pending;
    RefPtr<View> _view;
    Scheduler* _scheduler;
    ActionManager* _actions;
    EventDispatcher* _dispatcher;
    std::function<void()> _inputPump;
    std::vector<std::function<void()>> _afterInput;
    std::function<void(Scene*)> _render;
    std::function<void(Scene*)> _sceneEnterHook;
    double _interval = 1.0 / 60.0;
    std::uint64_t _frames = 0;
    bool _animating = true;
    bool _displayStats = false;
};

}  // namespace axle
