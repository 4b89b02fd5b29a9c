// Call-backs that change the tree, the scene or the action list while the engine walks them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TestRows.h"
#include "axle/actions/Actions.h"
#include "axle/core/Component.h"
#include "axle/core/Node.h"
#include "axle/input/EventDispatcher.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsJointPin.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/scene/Timeline.h"

using namespace axle;
using axle::testing::EngineTest;
using axle::testing::rowName;

namespace {

using Events = std::vector<std::string>;
// Global because probes also write here from destructors, which can run during tear-down when the
// test's own locals are gone.
Events gEvents;

// Records its stage notifications (parent before children) and its destruction; hooks run
// inside them the way a game's overrides do.
class Probe : public Node {
public:
    // The new probe is autoreleased, so a parent, a RefPtr or an action must hold it if it is to
    // outlast the pool.
    static Probe* create(const std::string& name) {
        auto* p = makeAutoreleased<Probe>();
        p->setName(name);
        return p;
    }
    ~Probe() override {
        gEvents.push_back("~" + getName());
        // Runs in the destructor's body, when the Node part and the hook members are still whole,
        // so the hook may call Node methods on the dying probe.
        if (onDestroy) onDestroy(this);
    }
    void onEnter() override {
        // Logged before the base call, which enters the children, so that a parent comes before
        // its children in the list.
        gEvents.push_back("enter " + getName());
        Node::onEnter();
        // Runs after the base call, when the node is already on the stage: a child added by the
        // hook enters at once.
        if (entering) entering(this);
    }
    void onEnterTransitionDidFinish() override {
        gEvents.push_back("ready " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        // The base call takes the children off first, so they log their exit before this node
        // does.
        Node::onExit();
        gEvents.push_back("exit " + getName());
        if (exiting) exiting(this);
    }
    // Each hook is optional; an empty one is skipped.
    std::function<void(Probe*)> entering, exiting, onDestroy;
};

class ProbeScene : public Scene {
public:
    static ProbeScene* create(const std::string& name) {
        auto* s = makeAutoreleased<ProbeScene>();
        s->setName(name);
        return s;
    }
    void onEnter() override {
        gEvents.push_back("enter " + getName());
        Scene::onEnter();
    }
    void onExit() override {
        // Same order as in Probe: the scene's children have left by the time it logs its exit, and
        // the hook runs last.
        Scene::onExit();
        gEvents.push_back("exit " + getName());
        if (exiting) exiting(this);
    }
    std::function<void(ProbeScene*)> exiting;
};

// Counts its stage entries; one made `leaving` removes itself from its node as it enters.
class Counting : public Component {
public:
    static Counting* create(const std::string& name, bool leaving = false) {
        // The constructor is private, so the object is made and autoreleased by hand here.
        auto* c = new Counting();
        c->setName(name);
        c->_leaving = leaving;
        c->autorelease();
        return c;
    }
    void onEnter() override {
        // Counted before the removal, which may drop the node's reference to this component.
        ++entered;
        if (_leaving) getOwner()->removeComponent(getName());
    }
    int entered = 0;

private:
    Counting() = default;
    bool _leaving = false;
};

class Robustness : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so that a test starts with an empty list whatever the
        // set-up caused.
        gEvents.clear();
    }
    void TearDown() override {
        // The base tear-down comes first because nodes destroyed in it still log their events;
        // clearing afterwards keeps those out of the next test.
        EngineTest::TearDown();
        gEvents.clear();
    }
    bool happened(const std::string& event) const {
        return std::find(gEvents.begin(), gEvents.end(), event) != gEvents.end();
    }
};

// Node 10 slides from x 0 to 60 over one second.
Timeline* slide() {
    auto data = std::make_shared<TimelineData>();
    data->duration = 60;
    TimelineData::Track track;
    // The track finds its node by action tag, not by name, so a test gives the node it wants moved
    // the tag 10.
    track.actionTag = 10;
    track.keyframes = {{0, {0, 0, 0}, "", TimelineData::Ease::Linear},
                       {60, {60, 0, 0}, "", TimelineData::Ease::Linear}};
    data->tracks.push_back(track);
    Timeline* timeline = Timeline::create(data);
    timeline->playFrames(0, 60, true);
    return timeline;
}

// Never ends by itself, so the number of running actions changes only when something stops it.
RepeatForever* spin() { return RepeatForever::create(RotateBy::create(1, 90)); }

}  // namespace

TEST_F(Robustness, AddChildRefusesANodeThatHasAParentOrIsAnAncestorAndSaysWhy) {
    Scene* scene = runScene();
    Node* a = Node::create();
    a->setName("a");
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);

    // Refused because a already has a parent; the call must leave both a and b as they were.
    b->addChild(a);
    EXPECT_EQ(a->getParent(), scene);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("addChild: Node(a) already has a parent; remove it from there first"));

    // The scene has no parent, so only the ancestor rule can refuse it. Adding a to itself breaks
    // both rules, as a also sits under the scene.
    a->addChild(scene);
    a->addChild(a);
    EXPECT_EQ(scene->getParent(), nullptr);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(a->getScene(), scene);
    EXPECT_TRUE(logged("addChild: Scene() would become its own descendant; add it to a node outside its subtree"));
}

// A node added to the running scene whose own entering code changes the tree.
struct EnteringRow {
    std::string name;
    // A function rather than a ready node: the rows are made before a test has set up its engine,
    // and the nodes must be created inside the test.
    std::function<Node*()> build;
    Events expected;
};

class StageNotifications : public Robustness, public ::testing::WithParamInterface<EnteringRow> {};

TEST_P(StageNotifications, ReachEachNodeOnStageOnceAndNoneOffIt) {
    Scene* scene = runScene();
    Node* added = GetParam().build();
    scene->addChild(added);
    // No frame is stepped, so all of this happens inside addChild. The lists must match exactly,
    // which catches a repeated or extra notification as well as a missing one.
    EXPECT_EQ(gEvents, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entering, StageNotifications,
    ::testing::Values(EnteringRow{"AddsAChild",
                                  [] {
                                      Probe* car = Probe::create("car");
                                      // The wheel joins while the car is still entering. It enters
                                      // at once, and the later round of "ready" calls must reach
                                      // it once, after the car.
                                      car->entering = [](Probe* self) { self->addChild(Probe::create("wheel")); };
                                      return car;
                                  },
                                  {"enter car", "enter wheel", "ready car", "ready wheel"}},
                      EnteringRow{"RemovesItself",
                                  [] {
                                      Probe* coin = Probe::create("coin");
                                      // The coin is off the stage when its entering code returns,
                                      // so it must get no "ready".
                                      coin->entering = [](Probe* self) { self->removeFromParent(); };
                                      return coin;
                                  },
                                  {"enter coin", "exit coin"}},
                      EnteringRow{"TakesItsParentOffTheStage",
                                  [] {
                                      Probe* car = Probe::create("car");
                                      Probe* driver = Probe::create("driver");
                                      driver->entering = [car](Probe*) { car->removeFromParent(); };
                                      car->addChild(driver);
                                      // The wheel comes after the driver in the order of entering.
                                      // The car has left before its turn comes, so it gets neither
                                      // an enter nor an exit.
                                      car->addChild(Probe::create("wheel"));
                                      return car;
                                  },
                                  {"enter car", "enter driver", "exit driver", "exit car"}}),
    rowName<EnteringRow>);

TEST_F(Robustness, ASceneRunFromTheLeavingScenesExitCodeWaitsItsTurn) {
    ProbeScene* menu = ProbeScene::create("menu");
    engine()->runWithScene(menu);
    // Held by a RefPtr because no tree or engine refers to the shop until the menu exits, some
    // frames later.
    RefPtr<ProbeScene> shop(ProbeScene::create("shop"));
    // Asks for another scene while the change from menu to level is still under way.
    menu->exiting = [&shop](ProbeScene*) { Engine::getInstance()->runWithScene(shop.get()); };
    engine()->replaceScene(ProbeScene::create("level"));
    stepFrames(2);
    EXPECT_EQ(engine()->getRunningScene(), shop.get());
    // The level enters and exits in full before the shop enters: the request made midway is
    // carried out after the current change, not inside it.
    EXPECT_EQ(gEvents, (Events{"enter menu", "exit menu", "enter level", "exit level", "enter shop"}));
}

// A timeline holds the last reference to a node taken out of its tree; stopping the timeline
// destroys that node, and the node's destructor stops actions of its own.
struct StopRow {
    std::string name;
    // Receives the node that runs the timeline, not the node that the timeline moves.
    std::function<void(Node* holder)> stop;
};

class StoppingATimeline : public Robustness, public ::testing::WithParamInterface<StopRow> {};

TEST_P(StoppingATimeline, LetsTheDestructorsItRunsStopActions) {
    Scene* scene = runScene();
    Node* holder = Node::create();
    scene->addChild(holder);
    Probe* wheel = Probe::create("wheel");
    wheel->setActionTag(10);
    // Calls back into the action list while the engine is in the middle of stopping actions.
    wheel->onDestroy = [](Probe* self) { self->stopAllActions(); };
    holder->addChild(wheel);
    Node* bystander = Node::create();
    scene->addChild(bystander);
    // The holder gets one spin and the timeline, the bystander two spins, so the bystander must
    // still show 2 when the holder has been stopped.
    for (Node* n : {holder, bystander}) n->runAction(spin());
    holder->runAction(slide());
    bystander->runAction(spin());
    // The timeline has to run before the wheel is taken out, so that it has found the wheel and
    // holds it.
    stepFrames(2);
    wheel->removeFromParent();
    // These frames let the autorelease pool drop its references, which leaves the timeline's as
    // the last one; the check below confirms that the wheel is still alive.
    stepFrames(2);
    EXPECT_FALSE(happened("~wheel"));

    GetParam().stop(holder);
    EXPECT_TRUE(happened("~wheel"));
    // After Engine::reset there is no current engine and the bystander may be gone, so it is
    // looked at only in the rows that stop actions.
    if (Engine::current()) {
        EXPECT_EQ(bystander->getNumberOfRunningActions(), 2u);
        // Steps again to show that the action list can still be walked after being changed from
        // within.
        stepFrames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppingATimeline,
                         ::testing::Values(StopRow{"StopAllActions", [](Node* n) { n->stopAllActions(); }},
                                           StopRow{"StopAllActionsByTag",
                                                   [](Node* n) { n->stopAllActionsByTag(Action::kInvalidTag); }},
                                           StopRow{"EngineResetWhileOffTheStage",
                                                   [](Node* n) {
                                                       // Passing false keeps the holder's actions, so the
                                                       // timeline and its hold on the wheel are still there
                                                       // for the reset to take down.
                                                       n->removeFromParentAndCleanup(false);
                                                       Engine::reset();
                                                   }}),
                         rowName<StopRow>);

TEST_F(Robustness, AComponentThatRemovesItselfOnEnteringLetsTheOthersEnterOnce) {
    Scene* scene = runScene();
    Node* n = Node::create();
    // The RefPtrs keep the counters readable, above all for the component that removes itself from
    // the node.
    RefPtr<Counting> once(Counting::create("once", true));
    RefPtr<Counting> sound(Counting::create("sound"));
    RefPtr<Counting> body(Counting::create("body"));
    // The leaving component is added first, so its removal shifts the others during the walk. With
    // "once" gone, "sound" moves from slot 1 to slot 0, and a plain walk by index would go on to
    // slot 1 and miss it.
    for (Counting* c : {once.get(), sound.get(), body.get()}) n->addComponent(c);
    scene->addChild(n);
    EXPECT_EQ(n->getComponents().size(), 2u);
    EXPECT_EQ(sound->entered, 1);
    EXPECT_EQ(body->entered, 1);
}

TEST_F(Robustness, AComponentOnANodeIsRefusedByAnother) {
    Node* a = Node::create();
    a->setName("a");
    Node* b = Node::create();
    Counting* sound = Counting::create("sound");
    ASSERT_TRUE(a->addComponent(sound));
    // A refusal must change nothing: the component keeps its first owner and does not appear on
    // the second node.
    EXPECT_FALSE(b->addComponent(sound));
    EXPECT_EQ(sound->getOwner(), a);
    EXPECT_EQ(b->getComponent("sound"), nullptr);
    EXPECT_TRUE(logged("addComponent: sound is on Node(a) already; remove it there first"));
}

namespace {
// Starts an action, then fails: the action manager holds it when create() gives up.
class FailingNode : public Node {
public:
    bool init() override {
        runAction(spin());
        // Makes makeAutoreleased return null, although the action started above still has this
        // node as its target.
        return false;
    }
};
}  // namespace

TEST_F(Robustness, AnObjectWhoseInitFailsAfterStartingAnActionStaysSafeToStep) {
    runScene();
    EXPECT_EQ(makeAutoreleased<FailingNode>(), nullptr);
    // The frames step the action list and give the pool time to let go, which is when an action
    // aimed at a destroyed node would show.
    stepFrames(2);
}

// Tests end with Engine::reset on whatever is live; it must take all of it down.
TEST_F(Robustness, ResetTakesDownALiveSceneWithJointsTimelinesTimersListenersAndATouchDown) {
    ProbeScene* scene = ProbeScene::create("level");
    engine()->runWithScene(scene);
    PhysicsWorld* world = PhysicsWorld::attachTo(scene);
    Probe* left = Probe::create("left");
    Probe* right = Probe::create("right");
    right->setPosition(40, 0);
    for (Probe* p : {left, right}) {
        p->addComponent(PhysicsBody::createCircle(10));
        scene->addChild(p);
    }
    // The pin sits halfway between the bodies at x 0 and 40. With a radius of 10 they do not
    // touch, so the joint alone links them.
    world->addJoint(PhysicsJointPin::construct(PhysicsBody::of(left), PhysicsBody::of(right), Vec2(20, 0)));
    Probe* slider = Probe::create("slider");
    slider->setActionTag(10);
    scene->addChild(slider);
    // The timeline runs on the scene and looks for tag 10 among its descendants, where the slider
    // is.
    scene->runAction(slide());
    left->schedule([](float) {}, 0.1f, "tick");
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, which is never lifted, so the reset comes while the
    // listener still holds it.
    listener->onTouchBegan = [](Touch*) { return true; };
    engine()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, right);
    Probe* parked = Probe::create("parked");
    // The parked probe is never added to the scene; once the pool lets go, only its action keeps
    // it alive.
    parked->runAction(spin());
    touchDown(Vec2(40, 0));
    stepFrames(10);
    EXPECT_EQ(world->getJoints().size(), 1u);

    Engine::reset();
    // Checked by name in the event list, because the pointers to these probes are no longer valid
    // after the reset.
    for (const char* name : {"~left", "~right", "~slider", "~parked"}) EXPECT_TRUE(happened(name));
}
