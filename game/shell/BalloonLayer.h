#pragma once
// The end-of-level celebration: balloons built from "Baloons/Balloon.csb" wait at
// the height of the template "Balloon", fly up one every 0.25 s once started, and
// pop under the finger (sound "BalloonSound", particles "Blast"). When every
// balloon has been popped or has ended its flight, the next level opens.
//
// Each balloon counts once, popped or landed, and a celebration that has started
// ignores further starts; resetBalloons begins everything afresh.

#include <vector>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"
#include "axle/core/Scene.h"

namespace axle {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace axle

class BalloonLayer : public axle::Layer {
public:
    static constexpr const char* kBalloonFile = "Baloons/Balloon.csb";
    static constexpr float kLaunchInterval = 0.25f;
    // Balloons (each with its flight timeline) built ahead, one a frame on `host`'s scheduler
    // while it idles, up to this many; resetBalloons takes them before building any.
    static constexpr int kBuiltAhead = 30;
    static void buildAheadOn(axle::Node* host);
    static int builtAhead();

    BalloonLayer() = default;
    ~BalloonLayer() override;
    bool init() override;
    // Takes the start height from the template "Balloon" and hides it.
    void onEnter() override;
    // A new screen width spreads the balloons across it, as a reset at that width would.
    void onLayout() override;

    // Builds `count` balloons at the start height and starts listening to touches
    // (for the rest of the level). `node` is not used.
    virtual void resetBalloons(int count, axle::Node* node);
    // Reports "BalloonsStart", plays "win" and launches a balloon every 0.25 s. Once only.
    virtual void startBalloonsAnimation();

    // Pops every visible balloon whose picture holds the point (scene coordinates) and
    // shows the blast there once; true when any popped.
    bool isBalloonContainsPoint(const axle::Vec2& point);
    // The launch step: the next balloon starts its flight, or the timer ends.
    void RunNextBalloon(float dt);
    // One more balloon done; after the last, reports the end and opens the next level.
    void balloonFinishedEvent();

    const axle::RefVector<axle::Node>& getBalloons() const { return _balloons; }
    int getLaunchedCount() const { return _nextToLaunch; }
    int getFinishedCount() const { return _finished; }

private:
    // Counts the balloon at `index` unless it has been counted already.
    void finishBalloon(std::size_t index);
    void listenToTouches();

    axle::RefVector<axle::Node> _balloons;
    std::vector<bool> _counted;
    float _startHeight = 0;
    float _spreadWidth = 0;  // the screen width the balloons were spread across
    int _nextToLaunch = 0;
    int _balloonTotal = 0;
    int _finished = 0;
    bool _started = false;
    axle::Node* _spriteSource = nullptr;
    axle::EventListenerTouchOneByOne* _touchListener = nullptr;
};
