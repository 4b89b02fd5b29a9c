// The one help every level gives a small child, level by level and on every screen shape: the
// thing a stage waits for lies wholly in view, clear of the edges, and is pointed at soon; a
// level nobody touches never ends by itself; a touch the level refuses is answered, heard and
// seen.

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ShippedContentTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/base/Ref.h"
#include "axle/core/Node.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Texture.h"
#include "core/AScene.h"
#include "core/AUtils.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/demolition/DemolitionScene.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"
#include "levels/taxi/TaxiScene.h"
#include "shell/ChildHelp.h"

namespace {

using axle::Vec2;
using vroomly::testing::ScreenSize;

constexpr float kEdgeClearance = 60;

struct LevelRow {
    const char* name;
    std::function<axle::Scene*()> create;
    // The refused-touch sound, and two touches: the second, at least, is refused.
    const char* refusedSound;
    Vec2 first, second;
    // How far from the screen's edges the next thing stays.
    float clearance = kEdgeClearance;
};

const LevelRow kLevels[] = {
    {"Taxi", TaxiScene::createScene, "TaxiScene/nudge.wav", {550, 60}, {550, 60}},
    {"Demolition", DemolitionScene::createScene, "DemolitionScene/busy.wav", {400, 560}, {400, 560}},
    // The sandbox's panel stands at the screen's right edge: its pictures are wholly in view.
    {"Construction", ConstructionScene::createScene, "TaxiScene/nudge.wav", {330, 450}, {330, 450}, 0},
    {"Icecream", IcecreamCarScene::createScene, "IcecreamCarScene/nudge.wav", {120, 150}, {120, 150}},
    {"Jam", JamScene::createScene, "JamScene/boop.wav", {400, 300}, {400, 300}},
    {"Christmas", ChristmasScene::createScene, "JamScene/boop.wav", {400, 300}, {400, 300}},
};

using Row = std::tuple<LevelRow, ScreenSize>;

class ChildHelpTest : public vroomly::testing::ShippedContentTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        ShippedContentTest::SetUp();
        registerShellReaders();
        ComAudioEffectWrapper::enableSound();
    }

    // Steps until the level waits for something, at most `seconds`; the level, or null.
    AScene* waitForNextThing(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (AScene* level = runningLevel(); level && level->nextThing()) return level;
            stepFrames(1);
        }
        return nullptr;
    }

    void expectClearOfTheEdges(const axle::Node* thing, float clearance) const {
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(thing);
        const axle::Size visible = engine()->getVisibleSize();
        EXPECT_GE(box.getMinX(), clearance) << thing->getName();
        EXPECT_GE(box.getMinY(), clearance) << thing->getName();
        EXPECT_LE(box.getMaxX(), visible.width - clearance) << thing->getName();
        EXPECT_LE(box.getMaxY(), visible.height - clearance) << thing->getName();
    }

    // Something moves for the touch: a squash, a sparkle, or the arrow over the next thing.
    static bool somethingShows(const AScene* level) {
        if (level->help().isArrowShown()) return true;
        std::vector<const axle::Node*> stack = {level};
        while (!stack.empty()) {
            const axle::Node* node = stack.back();
            stack.pop_back();
            if (node->getActionByTag(ChildHelp::kSquashTag)) return true;
            if (const auto* sprite = dynamic_cast<const axle::Sprite*>(node))
                if (sprite->getTexture() && sprite->getTexture()->getPath() == ChildHelp::kSparklePicture) return true;
            for (const axle::Node* child : node->getChildren()) stack.push_back(child);
        }
        return false;
    }

    bool ended() const {
        for (const std::string& line : serviceLines("screen"))
            if (line.find("BalloonsStart") != std::string::npos) return true;
        return false;
    }
};

TEST_P(ChildHelpTest, TheNextThingIsInViewAndPointedAtNothingEndsUntouchedARefusedTouchIsAnswered) {
    const auto& [row, screen] = GetParam();
    useScreen(screen);
    run(row.create());
    const std::string name = runningSceneName();
    AScene* level = waitForNextThing(20);
    ASSERT_NE(level, nullptr) << "the level waits for nothing a child can touch";
    expectClearOfTheEdges(level->nextThing(), row.clearance);

    stepSeconds(ChildHelp::kPromptSeconds + 0.5f);
    EXPECT_TRUE(level->help().isArrowShown()) << "the next thing is pointed at within a few seconds";

    // Five minutes with no touch at all: the level waits, its next thing still pointed at.
    stepSeconds(300);
    EXPECT_FALSE(ended());
    EXPECT_EQ(runningSceneName(), name);
    ASSERT_EQ(runningLevel(), level);
    if (axle::Node* next = level->nextThing()) {
        expectClearOfTheEdges(next, row.clearance);
        EXPECT_TRUE(level->help().isArrowShown());
    }

    const int before = plays(row.refusedSound);
    tap(row.first);
    stepFrames(2);
    tap(row.second);
    stepFrames(2);
    EXPECT_GE(plays(row.refusedSound) - before, 1) << "heard";
    EXPECT_TRUE(somethingShows(level)) << "seen";
}

INSTANTIATE_TEST_SUITE_P(Levels, ChildHelpTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels),
                                            ::testing::ValuesIn(vroomly::testing::kScreenSizes)),
                         [](const ::testing::TestParamInfo<Row>& shown) {
                             return std::string(std::get<0>(shown.param).name) + std::get<1>(shown.param).name;
                         });

}  // namespace

namespace {

class JamHelpTest : public ChildHelpTest {};

// Through the taps that bring, wash and lift the apples, whatever the factory waits for stays
// clear of the edges; the belt keeps its waiting apple where a child looks.
TEST_P(JamHelpTest, EachStageWaitsForSomethingInViewAndTheWaitingAppleIsWhereAChildLooks) {
    useScreen(std::get<1>(GetParam()));
    run(JamScene::createScene());
    auto* jam = dynamic_cast<JamScene*>(runningLevel());
    ASSERT_NE(jam, nullptr);
    for (int stage = 0; stage < 8 && jam->getState() != GrabApple; ++stage) {
        ASSERT_NE(waitForNextThing(10), nullptr) << "stage " << jam->getState();
        if (jam->getState() == GrabApple) break;
        SCOPED_TRACE(jam->getState());
        expectClearOfTheEdges(jam->nextThing(), kEdgeClearance);
        tap(centreOf(jam->nextThing()));
        stepFrames(2);
    }
    ASSERT_EQ(jam->getState(), GrabApple);
    stepSeconds(30);
    axle::Node* apple = jam->nextThing();
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->getName(), "Apple");
    expectClearOfTheEdges(apple, kEdgeClearance);
    EXPECT_TRUE(jam->help().isArrowShown());
}

INSTANTIATE_TEST_SUITE_P(Jam, JamHelpTest,
                         ::testing::Combine(::testing::Values(kLevels[4]),
                                            ::testing::ValuesIn(vroomly::testing::kScreenSizes)),
                         [](const ::testing::TestParamInfo<Row>& shown) { return std::get<1>(shown.param).name; });

}  // namespace

namespace {

struct Looks {
    Vec2 position;
    float rotation = 0, scaleX = 1, scaleY = 1;
    int opacity = 255;
    bool visible = true;
    const axle::Texture* texture = nullptr;
    bool operator==(const Looks&) const = default;
};

using Snapshot = std::map<const axle::Node*, Looks>;

Snapshot snapshot(const axle::Node* root) {
    Snapshot shot;
    std::vector<const axle::Node*> stack = {root};
    while (!stack.empty()) {
        const axle::Node* node = stack.back();
        stack.pop_back();
        Looks looks{node->getPosition(), node->getRotation(), node->getScaleX(),
                    node->getScaleY(),   node->getOpacity(),  node->isVisible()};
        if (const auto* sprite = dynamic_cast<const axle::Sprite*>(node)) looks.texture = sprite->getTexture();
        shot[node] = looks;
        if (!node->isVisible()) continue;
        for (const axle::Node* child : node->getChildren()) stack.push_back(child);
    }
    return shot;
}

bool inGameMenu(const axle::Node* node) {
    for (; node; node = node->getParent())
        if (node->getName() == "GameMenuLayer") return true;
    return false;
}

class EveryTouchTest : public ChildHelpTest {
protected:
    // The pictures a child sees: in view, neither specks nor backgrounds, outside the in-level menu.
    std::vector<axle::RefPtr<axle::Node>> thingsInView(const AScene* level) const {
        const axle::Size visible = engine()->getVisibleSize();
        const axle::Rect view(0, 0, visible.width, visible.height);
        std::vector<axle::RefPtr<axle::Node>> things;
        std::vector<axle::Node*> stack = {level->getSceneNode()};
        while (!stack.empty()) {
            axle::Node* node = stack.back();
            stack.pop_back();
            if (!node->isVisible() || node->getOpacity() == 0 || inGameMenu(node)) continue;
            for (axle::Node* child : node->getChildren()) stack.push_back(child);
            if (!dynamic_cast<axle::Sprite*>(node)) continue;
            const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(node);
            const Vec2 centre(box.getMidX(), box.getMidY());
            if (!view.containsPoint(centre) || box.size.width < 16 || box.size.height < 16 ||
                box.size.width * box.size.height > 0.3f * visible.width * visible.height)
                continue;
            things.emplace_back(node);
        }
        return things;
    }
};

// Whatever stage a level is in, a tap on a thing in view changes something a child sees within
// half a second: something still that moves, grows, fades, turns or changes its picture, or
// something appearing or going.
TEST_P(EveryTouchTest, ATapOnAnyThingInViewChangesSomethingWithinHalfASecond) {
    const auto& [row, screen] = GetParam();
    useScreen(screen);
    run(row.create());
    AScene* level = waitForNextThing(20);
    ASSERT_NE(level, nullptr);
    const std::vector<axle::RefPtr<axle::Node>> things = thingsInView(level);
    ASSERT_FALSE(things.empty());
    int unanswered = 0;
    for (const axle::RefPtr<axle::Node>& thing : things) {
        if (runningLevel() != level || !thing->getParent() || !thing->isVisible()) continue;
        const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(thing.get());
        const Vec2 at(box.getMidX(), box.getMidY());
        // What is still over 10 frames before the tap.
        Snapshot before = snapshot(runningLevel());
        for (int frame = 0; frame < 10; ++frame) {
            stepFrames(1);
            const Snapshot now = snapshot(runningLevel());
            for (auto it = before.begin(); it != before.end();) {
                auto found = now.find(it->first);
                it = found == now.end() || !(found->second == it->second) ? before.erase(it) : std::next(it);
            }
        }
        const std::size_t count = snapshot(runningLevel()).size();
        tap(at);
        bool changed = false;
        for (int frame = 0; frame < 30 && !changed; ++frame) {
            const Snapshot now = snapshot(runningLevel());
            changed = now.size() != count;
            for (const auto& [node, looks] : before) {
                auto found = now.find(node);
                if (found != now.end() && !(found->second == looks)) changed = true;
            }
            stepFrames(1);
        }
        if (!changed) {
            ++unanswered;
            ADD_FAILURE() << "a tap on \"" << thing->getName() << "\" at " << at.x << "," << at.y
                          << " changed nothing, the level's next thing "
                          << (level->nextThing() ? level->nextThing()->getName() : "none");
        }
        stepSeconds(0.5f);
    }
    EXPECT_EQ(unanswered, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryTouchTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels),
                                            ::testing::ValuesIn(vroomly::testing::kScreenSizes)),
                         [](const ::testing::TestParamInfo<Row>& shown) {
                             return std::string(std::get<0>(shown.param).name) + std::get<1>(shown.param).name;
                         });

}  // namespace
