/*
 * Sends simulated touches to buttons, check boxes, panels and clipping nodes and compares what
 * their listeners record. The fixture puts a holder node with one button on a running scene, and
 * tests hang further widgets under that holder. Listeners store each event as a number, so a
 * gesture reads as a list: 0 for the press, 1 for a move, 2 for a release inside and 3 for a
 * release outside. Positions are in points, with a widget's box starting at its position and y
 * growing upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/input/TouchArea.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/Layout.h"
#include "axle/ui/Sprite.h"

using namespace axle;
using axle::testing::EngineTest;
using Type = Widget::TouchEventType;

namespace {

class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        holder = Node::create();
        runScene()->addChild(holder);
        button = makeButton(holder, Rect(100, 100, 100, 50), events);
    }

    // The listener keeps a reference to record, so the list must outlive the last touch the button
    // can get.
    static Button* makeButton(Node* parent, const Rect& box, std::vector<int>& record) {
        Button* b = Button::create();
        b->setContentSize(box.size);
        b->setPosition(box.origin);
        b->addTouchEventListener([&record](Ref*, Type type) { record.push_back(static_cast<int>(type)); });
        parent->addChild(b);
        return b;
    }

    Node* holder = nullptr;
    Button* button = nullptr;
    std::vector<int> events;
};

// One step of a touch; the steps of a case are played in order, with a frame after each.
struct Gesture {
    enum Kind { Down, Move, Up } kind;
    Vec2 at;
};

// kInside is the middle of the fixture's button: 100 + 100 / 2 = 150 across and 100 + 50 / 2 = 125
// up.
const Vec2 kInside(150, 125), kOutside(300, 300);

}  // namespace

TEST_F(WidgetTest, ButtonReportsEachPhaseOfATouch) {
    struct Case {
        const char* name;
        std::function<void(Button*, Node*)> setup;
        std::vector<Gesture> gestures;
        std::vector<int> expected;
    };
    auto none = [](Button*, Node*) {};
    // A button that took the press keeps hearing the touch wherever it goes, so a move off it
    // still records 1 and the place of the release decides between 2 and 3. A press that starts
    // outside is never taken up, so a later release over the button records nothing.
    const Case cases[] = {
        {"tap", none, {{Gesture::Down, kInside}, {Gesture::Up, kInside}}, {0, 2}},
        {"slide off, release outside",
         none,
         {{Gesture::Down, kInside}, {Gesture::Move, kOutside}, {Gesture::Up, kOutside}},
         {0, 1, 3}},
        {"slide off and back",
         none,
         {{Gesture::Down, kInside}, {Gesture::Move, kOutside}, {Gesture::Move, kInside}, {Gesture::Up, kInside}},
         {0, 1, 1, 2}},
        {"release outside", none, {{Gesture::Down, kInside}, {Gesture::Up, kOutside}}, {0, 3}},
        {"begins outside", none, {{Gesture::Down, kOutside}, {Gesture::Up, kInside}}, {}},
        {"disabled",
         [](Button* b, Node*) { b->setEnabled(false); },
         {{Gesture::Down, kInside}, {Gesture::Up, kInside}},
         {}},
        {"touch disabled",
         [](Button* b, Node*) { b->setTouchEnabled(false); },
         {{Gesture::Down, kInside}, {Gesture::Up, kInside}},
         {}},
        {"hidden ancestor",
         [](Button*, Node* parent) { parent->setVisible(false); },
         {{Gesture::Down, kInside}, {Gesture::Up, kInside}},
         {}},
        {"dim but enabled",
         [](Button* b, Node*) { b->setBright(false); },
         {{Gesture::Down, kInside}, {Gesture::Up, kInside}},
         {0, 2}},
    };
    for (const Case& c : cases) {
        // Each case gets a parent of its own, so hiding it leaves holder visible, and removing it
        // at the end takes the case's button away before seen goes out of scope.
        Node* parent = Node::create();
        holder->addChild(parent);
        std::vector<int> seen;
        Button* b = makeButton(parent, Rect(100, 100, 100, 50), seen);
        b->setLocalZOrder(1);  // in front of the fixture's own button
        c.setup(b, parent);
        for (const Gesture& g : c.gestures) {
            if (g.kind == Gesture::Down) touchDown(g.at);
            if (g.kind == Gesture::Move) touchMove(g.at);
            if (g.kind == Gesture::Up) touchUp(g.at);
            stepFrames(1);
        }
        EXPECT_EQ(seen, c.expected) << c.name;
        parent->removeFromParent();
    }
}

TEST_F(WidgetTest, HighlightFollowsTheFingerWhilePressed) {
    touchDown(kInside);
    EXPECT_TRUE(button->isHighlighted());
    touchMove(kOutside);
    EXPECT_FALSE(button->isHighlighted());
    touchMove(kInside);
    EXPECT_TRUE(button->isHighlighted());
    touchUp(kInside);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTest, FrontWidgetSwallowsTheTouchItClaims) {
    std::vector<int> front;
    // Covers 120..170 by 110..130, wholly within the fixture's button, so the tap at (130, 115)
    // lies on both. Being added later, it is in front.
    Button* top = makeButton(holder, Rect(120, 110, 50, 20), front);
    tap(Vec2(130, 115));
    EXPECT_EQ(front, (std::vector<int>{0, 2}));
    EXPECT_TRUE(events.empty());

    // The same tap now passes on to the button behind as well, whose list was empty until here.
    top->setSwallowTouches(false);
    tap(Vec2(130, 115));
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
}

TEST_F(WidgetTest, CheckBoxTogglesOnReleaseInsideOnly) {
    CheckBox* box = CheckBox::create();
    box->setContentSize(Size(40, 40));
    box->setPosition(400, 400);
    holder->addChild(box);
    std::vector<int> changes, touches;
    box->addEventListener([&](Ref* sender, CheckBox::EventType type) {
        EXPECT_EQ(sender, box);
        changes.push_back(static_cast<int>(type));
    });
    box->addTouchEventListener([&](Ref*, Type type) { touches.push_back(static_cast<int>(type)); });

    tap(Vec2(410, 410));
    EXPECT_TRUE(box->isSelected());
    tap(Vec2(410, 410));
    EXPECT_FALSE(box->isSelected());
    // Pressed on the box and released far off it: the touch listener hears 0 and 3, but the box
    // does not toggle, so changes gets no entry.
    touchDown(Vec2(410, 410));
    touchUp(Vec2(10, 10));
    box->setSelected(true);  // from code: no event

    // 0 comes from the tap that selects the box and 1 from the tap that clears it.
    EXPECT_EQ(changes, (std::vector<int>{0, 1}));
    EXPECT_EQ(touches, (std::vector<int>{0, 2, 0, 2, 0, 3}));
    EXPECT_TRUE(box->isSelected());
}

TEST_F(WidgetTest, ClippingAncestorsLimitWhereAWidgetCanBeTouched) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setPosition(500, 0);
    panel->setClippingEnabled(true);
    holder->addChild(panel);
    std::vector<int> clipped;
    // Inside the panel at x = 500 the button spans 580..630, but the panel ends at 600. So 620 is
    // on the button yet clipped away, while 590 is on both.
    makeButton(panel, Rect(80, 0, 50, 50), clipped);

    tap(Vec2(620, 20));  // on the button, outside the panel
    EXPECT_TRUE(clipped.empty());
    tap(Vec2(590, 20));
    EXPECT_EQ(clipped, (std::vector<int>{0, 2}));

    // An inverted clipping node hides its content where the stencil has a bite.
    ClippingNode* clip = ClippingNode::create(Node::create());
    clip->setInverted(true);
    holder->addChild(clip);
    std::vector<int> bitten;
    makeButton(clip, Rect(700, 0, 100, 100), bitten);
    Sprite* bite = Sprite::create();
    bite->setContentSize(Size(20, 20));
    bite->setPosition(700, 0);
    clip->getStencil()->addChild(bite);
    // The bite covers 700..720 by 0..20, so (710, 10) falls in the hidden corner and (750, 50) on
    // the part still shown.
    tap(Vec2(710, 10));
    EXPECT_TRUE(bitten.empty());
    tap(Vec2(750, 50));
    EXPECT_EQ(bitten, (std::vector<int>{0, 2}));
}

TEST_F(WidgetTest, HandlerMayRemoveItsOwnWidget) {
    // Takes the place of the listener set by makeButton(); if both were called, each event would
    // be recorded twice.
    button->addTouchEventListener([this](Ref*, Type type) {
        events.push_back(static_cast<int>(type));
        // The widget leaves the tree while its own event is still being delivered. The tap must
        // end normally, and the next one must find nothing here.
        if (type == Type::Ended) button->removeFromParent();
    });
    tap(kInside);
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    tap(kInside);
    EXPECT_EQ(events.size(), 2u);
}

// A button smaller than a finger answers within a square of kMinTouchSide round its middle;
// where two such squares overlap, the button whose picture is nearer takes the touch; one
// larger than a finger answers on its picture only; a container does not grow. On a screen
// whose physical height is known, the square is 12 mm.
TEST_F(WidgetTest, ASmallButtonAnswersWithinAFingersSquareAndTheNearerOfTwoTakesTheOverlap) {
    std::vector<int> left, right, big, panelEvents;
    Button* a = makeButton(holder, Rect(400, 100, 40, 40), left);   // square 370..470
    Button* b = makeButton(holder, Rect(480, 100, 40, 40), right);  // square 450..550
    makeButton(holder, Rect(100, 300, 200, 150), big);
    Layout* panel = Layout::create();
    panel->setContentSize(Size(40, 40));
    panel->setPosition(Vec2(700, 100));
    panel->setTouchEnabled(true);
    panel->addTouchEventListener([&panelEvents](Ref*, Type type) { panelEvents.push_back(static_cast<int>(type)); });
    holder->addChild(panel);
    const int ended = static_cast<int>(Type::Ended);
    struct Case {
        const char* what;
        Vec2 at;
        std::vector<int>* taker;  // null: nobody
    };
    // The overlap runs from 450 to 470. At 455 the left picture, ending at 440, is 15 away and the
    // right one, starting at 480, is 25 away, so the left wins; at 466 it is 26 against 14 and the
    // right wins. The panel would answer at 690 if it grew as a button does, since its square
    // would start at 670.
    const Case cases[] = {
        {"left of the left one, inside its square", Vec2(372, 120), &left},
        {"below it, inside its square", Vec2(420, 72), &left},
        {"in the overlap, nearer the left one", Vec2(455, 120), &left},
        {"in the overlap, nearer the right one", Vec2(466, 120), &right},
        {"right of the right one, inside its square", Vec2(548, 120), &right},
        {"outside both squares", Vec2(560, 120), nullptr},
        {"just outside the large one's picture", Vec2(95, 375), nullptr},
        {"beside the small container", Vec2(690, 120), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists carry over from case to case, so they are emptied before each tap.
        for (auto* record : {&left, &right, &big, &panelEvents}) record->clear();
        tap(c.at);
        for (auto* record : {&left, &right, &big, &panelEvents}) {
            const bool took = std::find(record->begin(), record->end(), ended) != record->end();
            // Compares addresses: only the list named as taker may hold a finished tap, and with a
            // null taker none may.
            EXPECT_EQ(took, record == c.taker);
        }
    }
    (void)a;
    (void)b;

    // A 6.5-inch phone: 67.8 mm high over 640 points, so 12 mm are 113 points.
    View* view = View::create("Phone", Rect(0, 0, 2400, 1080));
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
    view->setPhysicalHeight(67.8f);
    engine()->setView(view);
    // One point is 67.8 / 640 = 0.106 mm high, and 12 mm divided by that gives 113.27 points.
    EXPECT_NEAR(minTouchSide(), 12 / (67.8f / 640), 0.01f);
    EXPECT_NEAR(a->getTouchArea().size.width, 113.27f, 0.05f);
    left.clear();
    // x = 365 lies outside the earlier square, which began at 370, but inside the new one, which
    // begins at 420 - 113.27 / 2 = 363.4.
    tap(Vec2(420 - 55, 120));
    EXPECT_NE(std::find(left.begin(), left.end(), ended), left.end()) << "55 points off its middle on the phone";
}
