#pragma once
// The help a small child gets in every level, kept in one place. A level says only what it
// waits for next (a node, or none while it is busy); the help does the rest:
// - a touch the level refuses gets a short sound (not more often than kRefusedSoundGap) and
//   something to see: the thing under the finger squashes (or a sparkle where nothing is), the
//   next thing squashes too and the bobbing arrow shows over it (or jumps, when it shows);
// - when nothing has moved on for kPromptSeconds, the arrow shows over the next thing and
//   bobs until the next thing changes;
// - loose items (let go where they do nothing) find their own way after their wait, but only
//   while a child is playing: someone touched the screen within kPlayingSeconds. A level
//   nobody touches waits, its next thing pointed at, and never plays itself;
// - a next thing that is an item (an apple, a jar, a topping) a playing child has not taken for
//   kOnItsOwnSeconds goes its way by itself, as the level says (setOnItsOwn).
// Sound off keeps it silent (startNamedSound).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"

namespace axle {
class EventListenerTouchOneByOne;
class Node;
}  // namespace axle

class ChildHelp {
public:
    static constexpr float kRefusedSoundGap = 0.3f;
    static constexpr float kPromptSeconds = 3;
    static constexpr float kPlayingSeconds = 5;
    static constexpr float kOnItsOwnSeconds = 10;
    static constexpr const char* kArrowFile = "GameMenuLayer/arrow.csb";
    static constexpr const char* kArrowName = "hintArrow";
    static constexpr const char* kSparklePicture = "GameMenuLayer/star_on.png";
    // The arrow's tip stays this far above the thing it points at.
    static constexpr float kArrowGap = 8;
    static constexpr int kSquashTag = 0x5a1;
    static constexpr int kJumpTag = 0x5a2;
    // Pictures larger than this share of the screen are backgrounds: they do not squash.
    static constexpr float kBackgroundShare = 0.3f;

    using NextThing = std::function<axle::Node*()>;
    // Sends a loose item on its way, given the seconds of play it has waited; false when it
    // has none yet (it stays watched).
    using FindWay = std::function<bool(axle::Node* item, float waited)>;
    // Sends the next thing on its way by itself; false when it cannot go by itself.
    using OnItsOwn = std::function<bool(axle::Node* next)>;

    // Runs on `owner` (the level's layer): its schedule and its touch listener.
    explicit ChildHelp(axle::Node* owner);
    ~ChildHelp();
    ChildHelp(const ChildHelp&) = delete;
    ChildHelp& operator=(const ChildHelp&) = delete;

    // On entering the stage: watches every touch (without taking any) and starts the clock.
    void start();
    void stop();

    void setNextThing(NextThing next) { _next = std::move(next); }
    void setOnItsOwn(OnItsOwn onItsOwn) { _onItsOwn = std::move(onItsOwn); }
    // The refused-touch sound: sound `name` of `holder` (its child of that name).
    void setRefusedSound(axle::Node* holder, std::string name);
    // Where squashes are looked for: the level's scene node.
    void setScene(axle::Node* scene) { _scene = scene; }
    // The arrow over the next thing shows at once, not only after a pause.
    void setArrowAlways(bool always) { _arrowAlways = always; }
    // The level has ended or left play: no more prompts, sounds or find-your-way.
    void setOver(bool over);

    // A touch at world point `at` that nothing in the level takes.
    void refused(const axle::Vec2& at);
    // A touch the level took whose own answer shows only later: the thing under the finger
    // squashes now (or a sparkle shows).
    void answer(const axle::Vec2& at);
    // Something moved on that the next thing does not show (the same tap pressed, a load in).
    void progressed();

    // `item` lies loose; `seconds` of play later `findWay` sends it on.
    void watchLoose(axle::Node* item, float seconds, FindWay findWay);
    void forgetLoose(const axle::Node* item);
    bool isLoose(const axle::Node* item) const;
    // Every loose item starts its wait again (one has just gone its way).
    void restartWaits();
    std::vector<axle::Node*> looseItems() const;

    // Someone touched the screen within kPlayingSeconds.
    bool isPlaying() const;
    // The fingers on the screen now; whether the touch under way (since a first finger landed on
    // an empty screen) has been a palm, three fingers or more at once.
    int fingersDown() const { return _fingers; }
    bool isPalm() const { return _palm; }
    static constexpr int kPalmFingers = 3;
    // Where the latest finger landed.
    axle::Vec2 lastTouchAt() const { return _lastTouchAt; }
    axle::Node* nextThing() const { return _next ? _next() : nullptr; }
    // The arrow, once made (null before).
    axle::Node* arrow() const { return _arrow; }
    bool isArrowShown() const;
    float secondsWithoutProgress() const { return _still; }

private:
    struct Loose {
        axle::RefPtr<axle::Node> item;
        float waited = 0;
        float seconds = 0;
        FindWay findWay;
    };
    void tick(float dt);
    void pointAt(axle::Node* thing);
    void hideArrow();
    // Where the arrow and sparkles are drawn: over the scene node, else the owner.
    axle::Node* layer() const;
    void squashAt(const axle::Vec2& at);
    static void squash(axle::Node* thing);
    void sparkleAt(const axle::Vec2& at);
    void jumpArrow();
    void tendLoose(float dt);

    axle::Node* _owner;
    axle::Node* _scene = nullptr;
    NextThing _next;
    OnItsOwn _onItsOwn;
    axle::Node* _soundHolder = nullptr;
    std::string _soundName;
    axle::EventListenerTouchOneByOne* _listener = nullptr;
    axle::Node* _arrow = nullptr;
    axle::Node* _lastNext = nullptr;
    float _still = 0;
    double _clock = 0;
    std::uint64_t _frame = 0;
    double _lastTouch = -1000;
    axle::Vec2 _lastTouchAt;
    int _fingers = 0;
    bool _palm = false;
    double _lastSound = -1000;
    bool _arrowAlways = false;
    bool _over = false;
    bool _started = false;
    std::vector<Loose> _loose;
};
