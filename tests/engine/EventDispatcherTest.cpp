/*
 * Checks who hears a touch or a custom event, in what order, and what changes when handlers alter
 * the scene or the listeners during a dispatch. The fixture's listeners append "name:phase"
 * strings to one shared list; tests send touches through the engine fixture and then filter that
 * list by phase. A touch is offered to listeners in dispatch order at its beginning, and the
 * answer given there decides who hears its moves and its end. Two parameterised suites run the
 * same steps over tables of claiming rules and of ways to silence a listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "axle/core/Node.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/Touch.h"

using namespace axle;
using axle::testing::EngineTest;

namespace {

using Strings = std::vector<std::string>;

// Builds on a running scene and keeps two records: calls, the handler calls in the order they
// happened, and names, which turns listener pointers back into the names used in the expectations.
class EventDispatcherTest : public EngineTest {
protected:
    // The base set-up has to come first, because runScene needs the engine it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }

    EventDispatcher* dispatcher() const { return engine()->getEventDispatcher(); }

    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // A listener that records "name:phase" and claims when `claims` says so.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claims = false, bool swallows = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](Touch*) {
            calls.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*) { calls.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*) { calls.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*) { calls.push_back(name + ":cancelled"); };
        // The pointer serves only as a key here. Entries are not erased when a listener goes away,
        // so names counts the listeners made through this helper, not those still registered.
        names[l] = name;
        return l;
    }
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims = false,
                                       bool swallows = false) {
        auto* l = makeListener(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // These listeners don't swallow, so a touch they claim still reaches the ones after them.
    EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, bool claims = false) {
        auto* l = makeListener(name, claims);
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }

    // Asks the dispatcher for its order without sending a touch. A listener that was not made by
    // makeListener would show up as an empty name, since operator[] adds a missing key.
    Strings dispatchOrder() {
        Strings out;
        for (EventListener* l : dispatcher()->listenersInDispatchOrder(EventListener::Type::TouchOneByOne))
            out.push_back(names[l]);
        return out;
    }
    // The names called for `phase`, in call order.
    Strings calledFor(const std::string& phase) const {
        // Splits at the first colon, so "back:began" yields "back" for the phase "began". Listener
        // names must therefore contain no colon.
        Strings out;
        for (const std::string& c : calls) {
            auto colon = c.find(':');
            if (c.substr(colon + 1) == phase) out.push_back(c.substr(0, colon));
        }
        return out;
    }
    // Clearing first limits the result to this one tap, so a test can tap repeatedly and compare
    // each round by itself.
    Strings tapAndCollect(const std::string& phase) {
        calls.clear();
        tap(Vec2(10, 10));
        return calledFor(phase);
    }

    Scene* scene = nullptr;
    Strings calls;
    std::map<const EventListener*, std::string> names;
};

TEST_F(EventDispatcherTest, CallsFrontMostNodeFirstBetweenNegativeAndPositiveFixedPriorities) {
    Node* back = addNode(scene);
    Node* backBelow = addNode(back, -1);  // drawn before its parent
    Node* backChild = addNode(back);
    Node* front = addNode(scene);       // same z as back, arrived later
    Node* lowest = addNode(scene, -5);  // arrived last, drawn first
    Node* lifted = addNode(backBelow);  // deep and early, but a higher global z
    lifted->setGlobalZOrder(1);

    // Registered out of order on purpose: only priority and the scene graph decide.
    listenFixed(3, "fixed+3");
    listen(lowest, "lowest");
    listen(front, "front-a");
    listenFixed(-1, "fixed-1");
    listen(backChild, "backChild");
    listen(lifted, "lifted");
    listenFixed(1, "fixed+1");
    listen(back, "back");
    listen(backBelow, "backBelow");
    listen(front, "front-b");  // later on the same node: called first
    listenFixed(-2, "fixed-2");

    // Negative priorities come first in rising order, then the nodes from the last drawn to the
    // first, then the positive priorities in rising order. backChild precedes its parent because
    // it is drawn over it, and backBelow follows because it is drawn under it.
    Strings expected{"fixed-2", "fixed-1",   "lifted", "front-b", "front-a", "backChild",
                     "back",    "backBelow", "lowest", "fixed+1", "fixed+3"};
    EXPECT_EQ(dispatchOrder(), expected);
    // No listener here claims the touch, so the tap runs through the whole list and must match the
    // order reported above.
    EXPECT_EQ(tapAndCollect("began"), expected);

    // Raising back above front moves back's whole subtree, except the global-z node, ahead.
    back->setLocalZOrder(1);
    EXPECT_EQ(dispatchOrder(), (Strings{"fixed-2", "fixed-1", "lifted", "backChild", "back", "backBelow", "front-b",
                                        "front-a", "lowest", "fixed+1", "fixed+3"}));
}

// One row of the claiming table. The "last" listener has no swallow flag, because nothing comes
// after it that it could hold a touch back from.
struct ClaimCase {
    const char* name;
    bool frontClaims, frontSwallows, backClaims, backSwallows, lastClaims;
    Strings began;    // who hears the touch begin
    Strings claimed;  // who hears its moves and end
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class ClaimTest : public EventDispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, OnlyClaimersHearMovesAndEndsAndASwallowingClaimStopsTheWalk) {
    const ClaimCase& c = GetParam();
    // The back node is added first, so the front node is drawn over it and asked first. The fixed
    // priority of 1 puts "last" behind both.
    Node* backNode = addNode(scene);
    Node* frontNode = addNode(scene);
    listen(frontNode, "front", c.frontClaims, c.frontSwallows);
    listen(backNode, "back", c.backClaims, c.backSwallows);
    listenFixed(1, "last", c.lastClaims);

    touchDown(Vec2(5, 5));
    touchMove(Vec2(6, 5));
    touchUp(Vec2(7, 5));
    EXPECT_EQ(calledFor("began"), c.began);
    EXPECT_EQ(calledFor("moved"), c.claimed);
    EXPECT_EQ(calledFor("ended"), c.claimed);
    // The touch is forgotten once it ends, even in the case where nobody claimed it.
    EXPECT_EQ(dispatcher()->getTouchCount(), 0u);
}

// Swallowing counts only together with a claim. In "refusingSwallowerPassesOn" the front listener
// has the flag but returns false, so the other two still hear the beginning, and only back, which
// claims, hears the rest. In "backSwallows" both front and back keep the touch, while last is
// never asked although it would claim.
INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimTest,
    ::testing::Values(
        ClaimCase{"nobody", false, false, false, false, false, {"front", "back", "last"}, {}},
        ClaimCase{"everyone", true, false, true, false, true, {"front", "back", "last"}, {"front", "back", "last"}},
        ClaimCase{"frontSwallows", true, true, true, false, true, {"front"}, {"front"}},
        ClaimCase{"refusingSwallowerPassesOn", false, true, true, false, false, {"front", "back", "last"}, {"back"}},
        ClaimCase{"backSwallows", true, false, true, true, true, {"front", "back"}, {"front", "back"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A way to silence the front listener and the step that undoes it. skipsFront is false for changes
// that look as if they would silence it but must not.
struct SilenceCase {
    const char* name;
    std::function<void(EventDispatcher*, Scene*, Node*holder, Node*front, EventListener*)> silence, restore;
    bool skipsFront;
};
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class SilenceTest : public EventDispatcherTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilenceTest, SkippedListenerLetsTheTouchThroughUntilRestored) {
    const SilenceCase& c = GetParam();
    listen(addNode(scene), "back", true);
    // The off-stage case takes the holder out of the scene. This reference keeps it and its child
    // alive until restore adds it back.
    RefPtr<Node> holder = addNode(scene);
    Node* front = addNode(holder.get());
    EventListener* frontListener = listen(front, "front", true, true);

    c.silence(dispatcher(), scene, holder.get(), front, frontListener);
    // Front claims and swallows, so exactly one of the two hears the end: back when front is
    // skipped, front otherwise.
    EXPECT_EQ(tapAndCollect("ended"), c.skipsFront ? Strings{"back"} : Strings{"front"});
    c.restore(dispatcher(), scene, holder.get(), front, frontListener);
    EXPECT_EQ(tapAndCollect("ended"), Strings{"front"});
}

// Pausing an ancestor does not silence a child unless listeners are paused recursively, and hiding
// an ancestor doesn't either. The off-stage case removes without cleanup, and the listener works
// again once its holder is back, with no new registration.
INSTANTIATE_TEST_SUITE_P(
    Skips, SilenceTest,
    ::testing::Values(
        SilenceCase{"nodePaused", [](auto*, auto*, auto*, Node* n, auto*) { n->pause(); },
                    [](auto*, auto*, auto*, Node* n, auto*) { n->resume(); }, true},
        SilenceCase{"listenersPaused",
                    [](EventDispatcher* d, auto*, auto*, Node* n, auto*) { d->pauseEventListenersForTarget(n); },
                    [](EventDispatcher* d, auto*, auto*, Node* n, auto*) { d->resumeEventListenersForTarget(n); },
                    true},
        SilenceCase{"ancestorListenersPausedRecursively",
                    [](EventDispatcher* d, auto*, Node* h, auto*, auto*) { d->pauseEventListenersForTarget(h, true); },
                    [](EventDispatcher* d, auto*, Node* h, auto*, auto*) { d->resumeEventListenersForTarget(h, true); },
                    true},
        SilenceCase{"disabled", [](auto*, auto*, auto*, auto*, EventListener* l) { l->setEnabled(false); },
                    [](auto*, auto*, auto*, auto*, EventListener* l) { l->setEnabled(true); }, true},
        SilenceCase{"offStage", [](auto*, auto*, Node* h, auto*, auto*) { h->removeFromParentAndCleanup(false); },
                    [](auto*, Scene* s, Node* h, auto*, auto*) { s->addChild(h); }, true},
        SilenceCase{"ancestorPausedOnly", [](auto*, auto*, Node* h, auto*, auto*) { h->pause(); },
                    [](auto*, auto*, Node* h, auto*, auto*) { h->resume(); }, false},
        SilenceCase{"hidden", [](auto*, auto*, Node* h, auto*, auto*) { h->setVisible(false); },
                    [](auto*, auto*, Node* h, auto*, auto*) { h->setVisible(true); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchWaitsForTheNextOne) {
    Node* backNode = addNode(scene);
    auto* front = listen(addNode(scene), "front");
    front->onTouchBegan = [&](Touch*) {
        calls.push_back("front:began");
        // listen adds a second entry to names, so this condition holds only for the first tap and
        // "late" is registered once.
        if (names.size() == 1) listen(backNode, "late");
        return false;
    };
    int customCalls = 0;
    dispatcher()->addCustomEventListener("ping", [&](EventCustom*) {
        ++customCalls;
        dispatcher()->addCustomEventListener("ping", [&](EventCustom*) { customCalls += 100; });
    });

    EXPECT_EQ(tapAndCollect("began"), Strings{"front"});
    EXPECT_EQ(tapAndCollect("began"), (Strings{"front", "late"}));
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(customCalls, 1);
    dispatcher()->dispatchCustomEvent("ping");
    // The second ping reaches the original listener, for 1, and the one added during the first
    // ping, for 100. The listener added during the second ping has yet to be called.
    EXPECT_EQ(customCalls, 1 + 1 + 100);
}

TEST_F(EventDispatcherTest, HandlersMayRemoveTheirOwnNodeOrListenerMidDispatch) {
    Node* backNode = addNode(scene);
    Node* middle = addNode(scene);
    Node* front = addNode(scene);
    auto* backListener = listen(backNode, "back", true);
    auto* middleListener = listen(middle, "middle", true);
    auto* frontListener = listen(front, "front", true);
    // On began, front drops its own node and middle its own listener, the dispatcher's
    // reference being the last one; both claims lapse. On ended, back drops its own node.
    frontListener->onTouchBegan = [&](Touch*) {
        calls.push_back("front:began");
        front->removeFromParent();
        return true;
    };
    middleListener->onTouchBegan = [&](Touch*) {
        calls.push_back("middle:began");
        dispatcher()->removeEventListener(middleListener);
        return true;
    };
    backListener->onTouchEnded = [&](Touch*) {
        calls.push_back("back:ended");
        backNode->removeFromParent();
    };
    // A frame passes so that the autorelease pool lets go of its references. Without it, the pool
    // would keep the objects alive through the handlers and the test would prove less.
    stepFrames(1);

    touchDown(Vec2(1, 1));
    touchUp(Vec2(1, 1));
    EXPECT_EQ(calledFor("began"), (Strings{"front", "middle", "back"}));
    // front and middle returned true, but one lost its node and the other its listener during the
    // beginning, so neither hears the end.
    EXPECT_EQ(calledFor("ended"), Strings{"back"});

    stepFrames(1);  // the removed nodes go with the frame, and their listeners with them
    EXPECT_TRUE(dispatchOrder().empty());
    EXPECT_TRUE(tapAndCollect("began").empty());
}

TEST_F(EventDispatcherTest, TwoFingersKeepTheirOwnClaimersAndPositions) {
    std::map<std::string, Strings> seen;
    // Registers a listener that claims only touches beginning on its side of x = 500. The
    // parameters are captured by value because the handlers run after half has returned, while
    // seen outlives them and is captured by reference.
    auto half = [&](const std::string& name, bool left) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [=](Touch* t) { return (t->getLocation().x < 500) == left; };
        auto note = [&seen, name](const char* phase) {
            return [&seen, name, phase](Touch* t) {
                seen[name].push_back(std::string(phase) + std::to_string(t->getId()) + "@" +
                                     std::to_string(static_cast<int>(t->getLocation().x)) + "d" +
                                     std::to_string(static_cast<int>(t->getDelta().x)));
            };
        };
        l->onTouchMoved = note("m");
        l->onTouchEnded = note("e");
        dispatcher()->addEventListenerWithSceneGraphPriority(l, addNode(scene));
    };
    half("left", true);
    half("right", false);

    touchDown(Vec2(100, 0), 0);
    touchDown(Vec2(900, 0), 1);
    EXPECT_EQ(dispatcher()->getTouchCount(), 2u);
    touchMove(Vec2(950, 0), 1);
    touchMove(Vec2(130, 0), 0);
    touchUp(Vec2(140, 0), 0);
    touchMove(Vec2(960, 0), 1);
    touchUp(Vec2(960, 0), 1);

    // An entry reads phase, finger id, x, then the step since that finger's previous position.
    // Finger 0 goes from 100 to 130, hence "m0@130d30". Finger 1 moves from 950 to 960 after
    // finger 0 has moved and lifted, and still gets d10, so the positions are kept per finger.
    EXPECT_EQ(seen["left"], (Strings{"m0@130d30", "e0@140d10"}));
    EXPECT_EQ(seen["right"], (Strings{"m1@950d50", "m1@960d10", "e1@960d0"}));
    EXPECT_EQ(dispatcher()->getTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, CancelledFingersReachClaimersAsCancelledAndEndNoMore) {
    listen(addNode(scene), "claimer", true);
    listen(addNode(scene), "refuser", false);

    touchDown(Vec2(1, 1), 0);
    touchDown(Vec2(2, 2), 1);
    dispatcher()->cancelAllTouches();
    touchUp(Vec2(1, 1), 0);
    touchMove(Vec2(2, 3), 1);
    // Both fingers had been claimed by the same listener, so it hears one cancellation for each.
    // The later lift and move belong to touches that are already forgotten and reach nobody.
    EXPECT_EQ(calledFor("cancelled"), (Strings{"claimer", "claimer"}));
    EXPECT_TRUE(calledFor("ended").empty());
    EXPECT_TRUE(calledFor("moved").empty());

    // A finger that begins again while down was lost by the host: cancel, then begin anew.
    calls.clear();
    touchDown(Vec2(1, 1), 3);
    touchDown(Vec2(4, 4), 3);
    dispatcher()->touchCancelled(3, Vec2(4, 4));
    // The first "claimer:cancelled" comes from the second touchDown, which drops the old touch
    // before offering the new one. The last comes from the explicit cancel. The refuser hears no
    // cancellation because it holds no claim.
    EXPECT_EQ(calls, (Strings{"refuser:began", "claimer:began", "claimer:cancelled", "refuser:began", "claimer:began",
                              "claimer:cancelled"}));
}

TEST_F(EventDispatcherTest, CustomEventsGoByNameAndAreRemovedByName) {
    Strings heard;
    // The handler reads the user data as a std::string without checking it, so each dispatch of
    // these names has to pass a pointer to one.
    auto record = [&heard](std::string who) {
        return [&heard, who](EventCustom* e) {
            heard.push_back(who + ":" + e->getEventName() + ":" + *static_cast<std::string*>(e->getUserData()));
        };
    };
    dispatcher()->addCustomEventListener("ButtonSoundOff", record("a"));
    dispatcher()->addCustomEventListener("ButtonSoundOn", record("on"));
    dispatcher()->addCustomEventListener("ButtonSoundOff", record("b"));
    dispatcher()->addEventListenerWithSceneGraphPriority(EventListenerCustom::create("ButtonSoundOff", record("node")),
                                                         addNode(scene));

    std::string payload = "x";
    dispatcher()->dispatchCustomEvent("ButtonSoundOff", &payload);
    // The listener bound to a node is called first although it was registered last. The other two
    // follow in the order they were added.
    EXPECT_EQ(heard, (Strings{"node:ButtonSoundOff:x", "a:ButtonSoundOff:x", "b:ButtonSoundOff:x"}));

    heard.clear();
    dispatcher()->removeCustomEventListeners("ButtonSoundOff");
    dispatcher()->dispatchCustomEvent("ButtonSoundOff", &payload);
    dispatcher()->dispatchCustomEvent("ButtonSoundOn", &payload);
    // Removal by name takes all three "ButtonSoundOff" listeners, the node's included, and leaves
    // the other name alone.
    EXPECT_EQ(heard, Strings{"on:ButtonSoundOn:x"});
}

TEST_F(EventDispatcherTest, RefusesRegistrationsThatCannotWork) {
    auto* twice = listen(addNode(scene), "twice");
    dispatcher()->addEventListenerWithFixedPriority(twice, 5);
    dispatcher()->addEventListenerWithFixedPriority(makeListener("zero"), 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(makeListener("orphan"), nullptr);
    stepFrames(1);

    // Three registrations are refused: a listener that is already registered, priority 0 and a
    // null node. Each leaves one log line, so the total of 3 also shows that nothing else was
    // logged. "twice" keeps its first registration.
    EXPECT_EQ(dispatchOrder(), Strings{"twice"});
    EXPECT_EQ(logLines().size(), 3u);
}

}  // namespace
