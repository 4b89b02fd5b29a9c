#pragma once
// A scene file's animations as an action. Run on a node, a timeline binds each
// track to that node and its descendants carrying the track's action tag
// (keeping to the nodes of its own file, see SceneInstance), then plays a
// named animation or a frame range at kFramesPerSecond, once or looping.
//
// Lifetime: a timeline never finishes by itself; it stays on its node, holding
// the bound nodes, until stopped (node->stopAction, stopAllActions, removal
// with clean-up) or, once it has played to its end without looping, until
// nothing but the action manager holds it and it has no tag (see ActionManager).
// Nodes are bound when a range is first played or shown, so a timeline that
// never plays holds no node. Running it on another node, or again on the same
// one, moves it there: it follows its last target. A play asked for before it
// runs takes effect when it does. Only tracks with a keyframe inside the range being
// played change nodes, so one animation does not disturb another's nodes.
//
// The last-frame call-back runs when the played range reaches its end, once
// per pass when looping. It may stop, pause, replay or re-run the timeline.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axle/actions/Action.h"
#include "axle/core/Node.h"
#include "axle/scene/TimelineData.h"

namespace axle {

class Timeline : public Action {
public:
    static constexpr double kFramesPerSecond = 60;

    static Timeline* create(std::shared_ptr<const TimelineData> data);

    // Plays the named animation from its first frame; false (and nothing changes) when there is none.
    bool play(const std::string& animation, bool loop);
    // Plays frames start..end; end is clamped to the timeline's duration.
    void playFrames(int start, int end, bool loop);
    // Plays from `start` to the end of the timeline.
    void playFrom(int start, bool loop);
    // Shows one frame of every track and holds it (not playing).
    void showFrame(int frame);
    // Holds the timeline where it is; resume carries on from there.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // Playing a range and not paused.
    bool isPlaying() const { return _playing && !_paused; }

    double getCurrentFrame() const { return _frame; }
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    int getDuration() const { return _data->duration; }
    bool hasAnimation(const std::string& name) const { return _data->findAnimation(name) != nullptr; }
    const TimelineData& getData() const { return *_data; }

    void setLastFrameCallback(std::function<void()> callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallback() { _lastFrameCallback = nullptr; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    bool movesWhenRunAgain() const override { return true; }
    bool isSpent() const override { return _running && _ended && !_playing; }
    // A fresh timeline over the same data: not playing, no call-back.
    Timeline* clone() const override;

private:
    explicit Timeline(std::shared_ptr<const TimelineData> data);
    void bind(Node* node);
    void unbind();
    void startRange(int start, int end, bool loop, bool allTracks);
    void apply(double frame);
    void applyTrack(const TimelineData::Track& track, double frame, const std::vector<RefPtr<Node>>& nodes) const;

    std::shared_ptr<const TimelineData> _data;
    std::vector<std::vector<RefPtr<Node>>> _bound;  // per track
    std::vector<bool> _trackInRange;                // per track, for the range being played
    std::function<void()> _lastFrameCallback;
    double _frame = 0;
    int _start = 0, _end = 0;
    bool _playing = false, _paused = false, _loop = false;
    bool _running = false;  // started and not stopped
    bool _ranged = false;   // a range was played or shown: nodes are bound when running
    bool _isBound = false;
    bool _ended = false;  // played to the end of a range without looping
    unsigned _generation = 0;
};

}  // namespace axle
