// A seeded small child plays each factory alone: taps, drags and holds, mostly on the things
// the level shows, drags that end near an intake 60 % of the time, now and then two fingers.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "FactoryTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"

namespace {

using axle::Vec2;
using vroomly::testing::ScreenSize;

// What one simulated run yields. playAsChild() fills it in, and the two suites below check it or
// print it.
struct ChildRun {
    bool ended = false;
    float seconds = 0;
    // Seconds from the start of a first touch that got no answer to the end of the gesture that
    // was answered again, pauses between them included.
    float longestUnanswered = 0;
};

// Plays a level through touches alone, with no knowledge of the stage it is in. playAsChild()
// loops over a pause, a gesture from actOnce() and a comparison of answers() before and after it.
// things(), target() and goal() choose where the fingers go, and _carried tells the loop that an
// item was held during the gesture.
class FactoryChildTest : public vroomly::testing::FactoryTest {
protected:
    enum Level { Jam, Christmas };

    // Time is the sum of the frames stepped, not the wall clock. The limit is tested between
    // gestures, so a run can last a little longer than `seconds`.
    ChildRun playAsChild(Level which, const ScreenSize& screen, unsigned seed, float seconds) {
        useScreen(screen.width, screen.height);
        run(which == Jam ? JamScene::createScene() : ChristmasScene::createScene());
        _level = which;
        // The same seed repeats a run only with the same standard library, since the results of
        // the uniform distributions are left to the implementation.
        _random.seed(seed);
        ComAudioEffectWrapper::enableSound();
        stepSeconds(0.5f);
        audio().clearCalls();
        ChildRun result;
        float unansweredSince = -1;
        float now = 0;
        while (now < seconds && !ended()) {
            const float pause = uniform(0.2f, 1.2f) * pace();
            stepSeconds(pause);
            now += pause;
            if (ended()) break;
            // The measure listens for sounds: a parent turns the sound back on after a tap on its switch.
            if (ComAudioEffectWrapper::isSoundDisabled()) ComAudioEffectWrapper::enableSound();
            // Taken after the pause, so that a sound the level makes by itself while the child
            // waits does not pass for an answer to the next touch.
            const int before = answers();
            _carried = false;
            const float spent = actOnce();
            now += spent;
            stepSeconds(0.3f);
            now += 0.3f;
            if (std::getenv("CHILD_TRACE")) trace(now, answers() != before || _carried);
            // An item following the finger answers too.
            if (answers() != before || _carried) {
                // Example: a gesture begins at 10.0 and takes 0.2 s, so with the 0.3 s of
                // listening it is judged at 10.5 and unansweredSince becomes 10.0. If the next one
                // is answered at 11.5, the wait counted is 1.5 s.
                if (unansweredSince >= 0)
                    result.longestUnanswered = std::max(result.longestUnanswered, now - unansweredSince);
                unansweredSince = -1;
            } else if (unansweredSince < 0) {
                // Goes back to the moment the finger came down. Later unanswered gestures leave
                // this value alone, so the whole streak is measured from its first touch.
                unansweredSince = now - spent - 0.3f;
            }
        }
        result.ended = ended();
        result.seconds = now;
        return result;
    }

private:
    void trace(float now, bool answered) const {
        FactoryScene* level = factory();
        if (!level) return;
        // Null in the Christmas level, where the trace then prints -1 for the apples.
        const JamScene* jam = level_();
        std::printf(
            "t=%.1f off=%d sched=%d boops=%d jars=%d state=%d next=%d apples=%d loose=%d carrying=%d dragged=%s "
            "answered=%d\n",
            now, ComAudioEffectWrapper::isSoundDisabled(), level->isScheduled("checkFullJarCountOnScreen"),
            plays("JamScene/boop.wav"), static_cast<int>(level->getFullJars().size()), level->getState(),
            level->getNextState(), jam ? static_cast<int>(jam->getApples().size()) : -1,
            static_cast<int>(level->getLooseItems().size()), level->getCarryingFinger(),
            level->getDraggedNode() ? level->getDraggedNode()->getName().c_str() : "-", answered);
    }

    // CHILD_PACE=3: a child three times slower between touches.
    static float pace() {
        // Scales only the pause: with 3, the 0.2 to 1.2 s become 0.6 to 3.6 s, while the gestures
        // keep their speed. Text that is not a number gives 0, which means no pause at all.
        const char* pace = std::getenv("CHILD_PACE");
        return pace ? static_cast<float>(std::atof(pace)) : 1.0f;
    }

    bool ended() const {
        // The last jar is made and the level's end has begun (heard unless a tap turned the sound off).
        if (_level == Jam)
            return level_() && level_()->getState() == Done && !level_()->isScheduled("checkFullJarCountOnScreen");
        return balloonsStarted();
    }

    // Sounds started and the stage changing: what a child hears or sees happen.
    int answers() const {
        // Packs two signals into one number, so that a single comparison notices either. The
        // factor 64 keeps them from cancelling out: 3 sounds in state 5 give 197 and 4 sounds in
        // state 4 give 260, where a plain sum would be 8 both times. This holds while state
        // numbers differ by less than 64.
        int count = 0;
        for (const axle::AudioCall& call : audio().calls())
            count += call.kind == axle::AudioCall::Kind::Effect && call.action == "play";
        FactoryScene* level = factory();
        return count * 64 + (level ? level->getState() : 0);
    }

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_random); }
    bool chance(float p) { return uniform(0, 1) < p; }

    // Anywhere but the game menu's buttons along the top corners, which leave the level or mute it.
    Vec2 screenPoint() {
        // Draws again until the point misses both corner boxes, 230 points wide and 130 high. On a
        // screen 853 wide, the strip from x = 230 to 623 stays open right up to the top margin.
        const axle::Size size = engine()->getVisibleSize();
        for (;;) {
            const Vec2 p(uniform(20, size.width - 20), uniform(20, size.height - 20));
            const bool corner = (p.x < 230 || p.x > size.width - 230) && p.y > size.height - 130;
            if (!corner) return p;
        }
    }

    // Built anew for each target, because items come and go during play and a kept pointer could
    // outlive its node.
    std::vector<axle::Node*> things() const {
        std::vector<axle::Node*> out;
        FactoryScene* level = factory();
        if (!level) return out;
        auto add = [&](const std::string& path) {
            if (axle::Node* node = level->getLayerNode()->getChildByName(path)) out.push_back(node);
        };
        add("Tipper");
        add("Autoclave");
        if (axle::Node* start = layerChild("Autoclave/StartBtn")) out.push_back(start);
        if (_level == Jam) {
            add("Pool");
            for (axle::Node* apple : level_()->getApples()) out.push_back(apple);
            for (axle::Node* jar : layerChild("Cupboard")->getChildren()) out.push_back(jar);
            for (axle::Node* jar : level_()->getLooseJars()) out.push_back(jar);
        } else {
            add("Santa");
            // Goes through the children because several may bear this name, and a lookup by name
            // gives just one node.
            for (axle::Node* node : level->getLayerNode()->getChildren())
                if (node->getName() == "EmptyJar") out.push_back(node);
            if (auto* christmas = dynamic_cast<ChristmasScene*>(level); christmas && christmas->getGift())
                out.push_back(christmas->getGift());
        }
        const axle::Rect screen(Vec2(0, 0), engine()->getVisibleSize());
        // Drops what is off the screen, such as a tipper still on its way. target() would
        // otherwise clamp its centre to the edge and touch a spot where nothing is.
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [&](axle::Node* node) { return !screen.containsPoint(centreOf(node)); }),
                  out.end());
        return out;
    }

    JamScene* level_() const { return dynamic_cast<JamScene*>(factory()); }

    Vec2 clampToScreen(Vec2 p) const {
        const axle::Size size = engine()->getVisibleSize();
        return {std::clamp(p.x, 2.0f, size.width - 2), std::clamp(p.y, 2.0f, size.height - 2)};
    }

    Vec2 target() {
        std::vector<axle::Node*> seen = things();
        // The test for an empty list must come first: below, size() - 1 would wrap round to a huge
        // index. With things in view, 15 % of the touches still go anywhere.
        if (seen.empty() || chance(0.15f)) return screenPoint();
        axle::Node* node = seen[std::uniform_int_distribution<std::size_t>(0, seen.size() - 1)(_random)];
        return clampToScreen(centreOf(node) + Vec2(uniform(-12, 12), uniform(-12, 12)));
    }

    Vec2 goal() {
        // In the jam level the choice between the apple and the jar intake is even and ignores
        // what is being carried, so an item may well end up over the wrong one. The Christmas
        // level uses only the intake at 795.
        const Vec2 intake = _level == Jam && chance(0.5f) ? Vec2(655, 400) : Vec2(795, 400);
        return clampToScreen(intake + Vec2(uniform(-40, 40), uniform(-30, 60)));
    }

    // One touch gesture; the seconds it took.
    float actOnce() {
        // Chosen before the kind of gesture, so taps, drags and holds share the same targets. The
        // split is 45 % taps of 3 to 10 frames, 40 % drags, and 15 % holds of half a second to two
        // seconds.
        const Vec2 from = target();
        const float kind = uniform(0, 1);
        if (std::getenv("CHILD_TRACE")) std::printf("  action %.2f at %.0f,%.0f\n", kind, from.x, from.y);
        int frames = 0;
        if (kind < 0.45f) {
            touchDown(from);
            const int held = 3 + static_cast<int>(uniform(0, 8));
            stepFrames(held);
            // Must come before the finger lifts, since it asks which finger is carrying at this
            // moment.
            noteCarrying();
            touchUp(from);
            frames += held;
        } else if (kind < 0.85f) {
            const Vec2 to = chance(0.6f) ? goal() : screenPoint();
            const bool twoFingers = chance(0.15f);
            touchDown(from);
            stepFrames(1);
            noteCarrying();
            const float speed = uniform(6, 20);
            // At least one step, so that the division below has no zero and the last move lands
            // exactly on `to`. A drag of 300 points at 10 points a frame takes 30 steps.
            const int steps = std::max(1, static_cast<int>(from.distance(to) / speed));
            for (int i = 1; i <= steps; ++i) {
                touchMove(from + (to - from) * (static_cast<float>(i) / steps));
                if (twoFingers && i == steps / 2) touchDown(target(), 1);
                if (twoFingers && i == steps / 2 + 5) touchUp(screenPoint(), 1);
                stepFrames(1);
            }
            // On a short drag the loop ends before the second finger's turn to lift. With 8 steps
            // it comes down at step 4 and would lift at step 9, so it is lifted here, ahead of the
            // first finger.
            if (twoFingers && steps / 2 + 5 > steps) touchUp(to, 1);
            const int held = static_cast<int>(uniform(0, 20));
            stepFrames(held);
            touchUp(to);
            frames += 1 + steps + held;
        } else {
            touchDown(from);
            const int held = 30 + static_cast<int>(uniform(0, 90));
            stepFrames(held);
            noteCarrying();
            touchUp(from);
            frames += held;
        }
        // One more frame lets the level react to the lifted finger. It is counted in the time
        // returned, at 60 frames a second.
        stepFrames(1);
        return (frames + 1) / 60.0f;
    }

    void noteCarrying() {
        // Once set, it stays set until playAsChild() clears it before the next gesture.
        _carried = _carried || (factory() && factory()->getCarryingFinger() != FactoryScene::kNoFinger);
    }

    Level _level = Jam;
    bool _carried = false;
    std::mt19937 _random;
};

struct ChildRow {
    const char* name;
    bool christmas;
};

using ChildOnScreen = std::tuple<ChildRow, ScreenSize>;

class FactoryChildPlay : public FactoryChildTest, public ::testing::WithParamInterface<ChildOnScreen> {};

// The seed is fixed at 1, so a failure can be replayed. For other seeds there is the measuring
// suite below.
TEST_P(FactoryChildPlay, AChildAloneReachesTheEndWithinThreeMinutes) {
    const auto& [row, screen] = GetParam();
    const ChildRun run = playAsChild(row.christmas ? Christmas : Jam, screen, 1, 180);
    EXPECT_TRUE(run.ended) << "still playing after " << run.seconds << " s";
    EXPECT_LE(run.longestUnanswered, 3) << "touches with no sound and no change";
}

INSTANTIATE_TEST_SUITE_P(Factories, FactoryChildPlay,
                         ::testing::Combine(::testing::Values(ChildRow{"Jam", false}, ChildRow{"Christmas", true}),
                                            ::testing::ValuesIn(vroomly::testing::kScreenSizes)),
                         [](const ::testing::TestParamInfo<ChildOnScreen>& row) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so both parts have to keep to that.
                             return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name;
                         });

// Seeds per level and screen, from CHILD_SEEDS when the tests are listed; none by default.
int measuredSeeds() {
    const char* seeds = std::getenv("CHILD_SEEDS");
    return seeds ? std::atoi(seeds) : 0;
}

using MeasureRow = std::tuple<ChildRow, ScreenSize, int>;

class FactoryChildMeasure : public FactoryChildTest, public ::testing::WithParamInterface<MeasureRow> {};

// One line of figures per run: `CHILD_SEEDS=20 game_tests --gtest_filter='*Measure*'`.
TEST_P(FactoryChildMeasure, ThreeMinutes) {
    const auto& [row, screen, seed] = GetParam();
    const ChildRun run = playAsChild(row.christmas ? Christmas : Jam, screen, static_cast<unsigned>(seed), 180);
    std::printf("CHILD %s %s %d ended=%d seconds=%.1f unanswered=%.1f\n", row.name, screen.name, seed, run.ended,
                run.seconds, run.longestUnanswered);
}

// The end of the range is exclusive: CHILD_SEEDS=20 gives seeds 1 to 20, and without the variable
// the range from 1 to 1 is empty.
INSTANTIATE_TEST_SUITE_P(Factories, FactoryChildMeasure,
                         ::testing::Combine(::testing::Values(ChildRow{"Jam", false}, ChildRow{"Christmas", true}),
                                            ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                                            ::testing::Range(1, measuredSeeds() + 1)));
// GoogleTest reports a parameterized suite without any instances as a failure, which the empty
// default range would otherwise cause.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FactoryChildMeasure);

}  // namespace
