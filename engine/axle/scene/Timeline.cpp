/*
 * Moves a frame position through a range of shared keyframe data and writes the resulting values
 * to the nodes whose action tags match the tracks. The play and show calls go through startRange,
 * which sets the range and picks the tracks that take part; step then advances the position and
 * hands it to apply. A range may be set before or after the timeline is run, so nodes are bound in
 * whichever of startRange and startWithTarget comes second. A new range, a start or a stop raises
 * _generation, which tells step that a callback has changed its state.
 */
#include "axle/scene/Timeline.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>

#include "axle/scene/LayoutRule.h"
#include "axle/scene/SceneInstance.h"
#include "axle/ui/Sprite.h"

namespace axle {
namespace {

// In frames. Summed float steps can land just short of a whole frame: with an end of 10, position
// 9.9995 already counts as the end.
constexpr double kFrameEpsilon = 1e-3;

using TagIndex = std::unordered_map<int, std::vector<std::size_t>>;

// Adds the node to the list of every track with its tag, then descends; tag 0 matches nothing. The
// root of another file's instance can still be driven by its own tag, but the walk stops there, so
// equal tags inside that file are not mixed in. With an empty file name the walk goes through
// instances too.
void collect(Node* node, const std::string& file, const TagIndex& index,
             std::vector<std::vector<RefPtr<Node>>>& bound) {
    const SceneInstance* mark = SceneInstance::find(node);
    bool ownFile = !mark || file.empty() || mark->getFile() == file;
    // A node built from this file as an instance answers to the file root's tracks.
    int tag = mark && ownFile && !file.empty() ? mark->getRootActionTag() : node->getActionTag();
    if (auto it = index.find(tag); tag != 0 && it != index.end()) {
        for (std::size_t track : it->second) bound[track].emplace_back(node);
    }
    if (!ownFile) return;
    for (Node* child : node->getChildren()) collect(child, file, index, bound);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Clamped before the cast because some eases overshoot: 0 to 255 with BackOut at t = 0.5 gives
// about 277, which would wrap to 21.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : _data(std::move(data)) {
    _end = _data->duration;
    _bound.resize(_data->tracks.size());
    _trackInRange.assign(_data->tracks.size(), true);
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    // Keeps _data non-null, since the other methods use it without a check.
    if (!data) data = std::make_shared<TimelineData>();
    auto* timeline = new (std::nothrow) Timeline(std::move(data));
    if (timeline) timeline->autorelease();
    return timeline;
}

Timeline* Timeline::clone() const { return create(_data); }

bool Timeline::play(const std::string& animation, bool loop) {
    const TimelineData::Animation* found = _data->findAnimation(animation);
    if (!found) return false;
    startRange(found->start, found->end, loop, false);
    return true;
}

void Timeline::playFrames(int start, int end, bool loop) { startRange(start, end, loop, false); }

void Timeline::playFrom(int start, bool loop) { startRange(start, _data->duration, loop, false); }

void Timeline::showFrame(int frame) {
    startRange(frame, frame, false, true);
    _playing = false;
}

void Timeline::startRange(int start, int end, bool loop, bool allTracks) {
    ++_generation;
    // The clamped start bounds the end, so 50..20 in a 100-frame timeline becomes the single frame
    // 50.
    _start = std::clamp(start, 0, _data->duration);
    _end = std::clamp(end, _start, _data->duration);
    _loop = loop;
    _playing = true;
    _paused = false;
    _ended = false;
    _ranged = true;
    _frame = _start;
    for (std::size_t i = 0; i < _data->tracks.size(); ++i) {
        const auto& keys = _data->tracks[i].keyframes;
        // A track keyed at 0 and 60 sits out a range of 20..40, although a value could be computed
        // for it there.
        _trackInRange[i] = allTracks || std::any_of(keys.begin(), keys.end(), [this](const TimelineData::Keyframe& k) {
                               return k.frame >= _start && k.frame <= _end;
                           });
    }
    if (!_running) return;
    if (!_isBound) bind(_target);
    apply(_frame);
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _running = true;
    ++_generation;
    unbind();
    if (_ranged) bind(target);
    if (_playing) apply(_frame);
}

void Timeline::stop() {
    ++_generation;
    _running = false;
    unbind();
    Action::stop();
}

void Timeline::bind(Node* node) {
    unbind();
    TagIndex index;
    for (std::size_t i = 0; i < _data->tracks.size(); ++i) index[_data->tracks[i].actionTag].push_back(i);
    collect(node, _data->file, index, _bound);
    _isBound = true;
}

void Timeline::unbind() {
    // Moved out first: releasing a node may run code that touches this timeline.
    auto old = std::move(_bound);
    _bound.assign(_data->tracks.size(), {});
    _isBound = false;
    old.clear();
}

void Timeline::step(float dt) {
    if (!_running || !_playing || _paused) return;
    // The callback may stop the timeline and drop the last other reference to it.
    RefPtr<Timeline> keep(this);
    _frame += static_cast<double>(dt) * kFramesPerSecond;
    // Looping over 0..10 from frame 9.5, a step of 2 frames reaches 11.5: the end values are
    // applied, the position becomes 1.5, the callback runs, and the values for 1.5 follow. A
    // longer step can make several passes.
    while (_frame + kFrameEpsilon >= _end) {
        double over = std::max(0.0, _frame - _end);
        apply(_end);
        unsigned generation = _generation;
        if (!_loop) {
            _frame = _end;
            _playing = false;
            _ended = true;
        } else {
            _frame = _end > _start ? _start + over : _start;
        }
        if (_lastFrameCallback) {
            // Called through a copy, as the callback may replace or clear _lastFrameCallback while
            // it runs.
            std::function<void()> callback = _lastFrameCallback;
            callback();
        }
        // A replay or re-run from the callback has set its own position, which this step must not
        // carry further.
        if (generation != _generation || !_playing || _paused || !_running) return;
        // A zero-length loop passes once per step.
        if (_end <= _start) return;
    }
    apply(_frame);
}

void Timeline::apply(double frame) {
    for (std::size_t i = 0; i < _data->tracks.size(); ++i) {
        if (_trackInRange[i] && !_bound[i].empty()) applyTrack(_data->tracks[i], frame, _bound[i]);
    }
}

void Timeline::applyTrack(const TimelineData::Track& track, double frame,
                          const std::vector<RefPtr<Node>>& nodes) const {
    const auto& keys = track.keyframes;
    if (keys.empty()) return;
    // Finds the first key strictly after the frame. With keys at 0, 10 and 20, frame 10 gives the
    // pair 10 and 20 with t = 0, and frame 15 gives t = 0.5 before easing. Outside the keys both
    // ends are the same key, so its value is held. Two keys on one frame cannot form the pair,
    // which keeps the divisor above zero.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineData::Keyframe& k) { return f < k.frame; });
    const TimelineData::Keyframe& from = next == keys.begin() ? keys.front() : *(next - 1);
    const TimelineData::Keyframe& to = next == keys.end() || next == keys.begin() ? from : *next;
    float t = 0;
    if (&from != &to)
        t = TimelineData::ease(from.ease, static_cast<float>((frame - from.frame) / (to.frame - from.frame)));
    auto value = [&](int i) { return lerp(from.value[i], to.value[i], t); };

    for (const RefPtr<Node>& ref : nodes) {
        Node* node = ref.get();
        switch (track.property) {
            case TimelineData::Property::Position: {
                Vec2 p(value(0), value(1));
                // The layout shift is added to the keyed position; without it the track would put
                // the node back where it stood before the shift.
                if (const LayoutRule* rule = LayoutRule::find(node)) p += rule->getShift();
                if (node->getPosition() != p) node->setPosition(p);
                break;
            }
            case TimelineData::Property::Rotation:
                if (node->getRotation() != value(0)) node->setRotation(value(0));
                break;
            case TimelineData::Property::Scale:
                if (node->getScaleX() != value(0) || node->getScaleY() != value(1)) node->setScale(value(0), value(1));
                break;
            case TimelineData::Property::Visible:
                // Visibility, texture and z-order take the earlier key's value unblended, so they
                // change exactly on a key.
                if (node->isVisible() != (from.value[0] != 0)) node->setVisible(from.value[0] != 0);
                break;
            case TimelineData::Property::Opacity:
                if (node->getOpacity() != byte(value(0))) node->setOpacity(byte(value(0)));
                break;
            case TimelineData::Property::Color: {
                Color3B c{byte(value(0)), byte(value(1)), byte(value(2))};
                if (node->getColor() != c) node->setColor(c);
                break;
            }
            case TimelineData::Property::Texture:
                if (auto* sprite = dynamic_cast<Sprite*>(node);
                    sprite && (!sprite->getTexture() || sprite->getTexture()->getPath() != from.text))
                    sprite->setTexture(from.text);
                break;
            case TimelineData::Property::ZOrder: {
                int z = static_cast<int>(from.value[0]);
                if (node->getLocalZOrder() != z) node->setLocalZOrder(z);
                break;
            }
        }
    }
}

}  // namespace axle
