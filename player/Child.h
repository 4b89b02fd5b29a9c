#pragma once
// A small child playing, headless (or, with Setup::toddler, a clumsier younger one): taps,
// drags and holds, mostly on what the running scene shows (its touchable nodes, its pictures, its movable things),
// drags that end on another thing in view more often than not, now and then two
// fingers at once. It knows no level: it looks at the screen anew before each
// gesture. The in-level menu (home, reload, next) is left alone, since a level
// skipped or left is not a level finished.
//
// It watches what answers: a sound starting, or something on the screen that was
// still starting to move (or appearing, vanishing, changing its picture). It stops
// at the level's end (the balloons start, or the level moves on to the next one)
// or after its seconds of game time, and tells the end's time and the longest
// stretch in which it kept touching and nothing answered.
//
// Every gesture is a script line run through the headless runner, so the record
// replays the same play with the same seed.

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "axle/base/Geometry.h"

namespace axle {
class Node;
class Texture;
}  // namespace axle

namespace vroomly::player {

class HeadlessRunner;

class Child {
public:
    struct Setup {
        unsigned seed = 0;
        double epoch = 0;
        double seconds = 180;
        int width = 1136, height = 640;  // for the replay line
        std::string recordPath;          // "" for no record
        std::string startScript;         // the script text played before the child, copied to the record
        bool toddler = false;            // a clumsy toddler instead of the small child
    };
    // An answer counts for a touch this long after its first finger lands or its last one lifts.
    static constexpr double kAnswerSeconds = 0.3;
    // Touches further apart than this are not one stretch of touching.
    static constexpr double kStretchGapSeconds = 3;
    // A thing starts moving when it moves after being still this long.
    static constexpr int kStillFrames = 20;

    struct Result {
        bool ended = false;
        bool left = false;      // the level went back to the menu
        double endSeconds = 0;  // from the child's start: the end, or the leaving
        double longestUnanswered = 0;
        double longestAt = 0;  // the stretch's start, from the child's start
        long gestures = 0;
    };

    Child(HeadlessRunner& runner, Setup setup);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool open(std::string& error);
    // Plays until the level ends or the time is up; returns the process exit code.
    int run();
    const Result& result() const { return _result; }
    // "vroomly: child ..." with the result, and the replay line when recording.
    std::string report() const;

private:
    struct Spot {
        axle::Rect box;
        axle::Vec2 point;
        bool movable = false;
    };
    struct Looks {
        axle::Vec2 position;
        float rotation = 0, scaleX = 1, scaleY = 1;
        int opacity = 255;
        const axle::Texture* texture = nullptr;
        bool emitting = false;  // particles
    };
    struct Track {
        Looks looks;
        std::int64_t movedFrame = -1000000;
        std::int64_t seenFrame = 0;
    };
    struct Gesture {
        std::int64_t first = 0, last = 0;  // frames of its first and last touch
    };

    void look(std::vector<Spot>& touchables, std::vector<Spot>& things);
    // The things in view that no picture drawn over them hides, and none a scrolling panel
    // has scrolled away: what a toddler sees.
    void lookAsAToddler(std::vector<Spot>& things);
    bool onMenuButton(axle::Vec2 point) const;
    axle::Vec2 somewhere();
    axle::Vec2 pointIn(const Spot& spot);
    axle::Vec2 startPoint(const std::vector<Spot>& touchables, const std::vector<Spot>& things);
    axle::Vec2 endPoint(axle::Vec2 start, const std::vector<Spot>& touchables, const std::vector<Spot>& things);
    void gesture(std::vector<std::string>& lines, bool& touches);
    // The clumsy toddler: it aims only at what it sees, lands beside it as often as on it,
    // drags that stop short, overshoot or wander, palms, long pauses and stretches of watching.
    void toddlerGesture(std::vector<std::string>& lines, bool& touches);
    axle::Vec2 beside(axle::Vec2 point, double near, double far);
    void path(std::vector<std::string>& lines, int finger, axle::Vec2 from, axle::Vec2 to, double seconds,
              double wander);
    double uniform(double low, double high);
    int chance(int n);

    bool step(const std::string& line, int& code);
    void onFrame();
    void watchMotion();
    void answered(std::int64_t frame);
    void finish();

    HeadlessRunner& _runner;
    Setup _setup;
    std::mt19937 _random;
    std::FILE* _record = nullptr;
    std::string _level;    // the running level's scene; empty on the menu, before the child enters one
    std::string _scene;    // the scene running at the last frame
    bool _opened = false;  // the level sequence is opening a level
    std::int64_t _frame = 0;
    std::int64_t _startFrame = 0;
    bool _watching = false;
    bool _over = false;
    std::map<const axle::Node*, Track> _tracks;
    std::vector<std::int64_t> _answers;  // frames with an answer, ascending
    std::vector<Gesture> _gestures;
    std::vector<axle::Rect> _menuButtons;  // world boxes of the in-level menu's buttons in view
    int _audioObserver = 0, _serviceObserver = 0;
    Result _result;
};

}  // namespace vroomly::player
