// Steps a small scene for a few seconds of game time and prints what happens.

#include <cstdio>

#include "axle/actions/Actions.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"

using namespace axle;

// Builds a scene with a taxi, its child wheel and a sun, gives each an action, then steps 300
// frames of 1/60 s without waiting in between. Call-backs print events as they fire, and a status
// line follows once per game second.
int main() {
    Engine* engine = Engine::getInstance();
    Scene* scene = Scene::create();
    Node* taxi = Node::create();
    taxi->setName("Taxi");
    taxi->setPosition(-200, 150);
    Node* wheel = Node::create();
    wheel->setName("Wheel");
    taxi->addChild(wheel);
    Node* sun = Node::create();
    sun->setName("Sun");
    sun->setPosition(1000, 560);
    scene->addChild(taxi);
    scene->addChild(sun);

    // The call-backs reach this variable by reference, so it must outlive the actions.
    double now = 0;
    auto say = [&now](const char* text) { std::printf("%6.2f s  %s\n", now, text); };
    // The durations add up to arrival at about 2 s, the trunk at 3 s and departure at 4.5 s,
    // inside the 5 s loop.
    taxi->runAction(
        Sequence::create(MoveTo::create(2.0f, Vec2(500, 150)), CallFunc::create([&] { say("taxi arrived"); }),
                         DelayTime::create(1.0f), CallFunc::create([&] { say("trunk opens"); }),
                         MoveTo::create(1.5f, Vec2(1400, 150)), CallFunc::create([&] { say("taxi drove away"); })));
    wheel->runAction(RepeatForever::create(RotateBy::create(0.5f, 360)));
    sun->runAction(Sequence::create(ScaleTo::create(0.5f, 1.3f), ScaleTo::create(0.5f, 1.0f),
                                    CallFunc::create([&] { say("the sun winked"); })));
    engine->runWithScene(scene);

    for (int frame = 1; frame <= 5 * 60; ++frame) {
        // Set before step, because call-backs fired inside it print this value.
        now = frame / 60.0;
        engine->step(1.0f / 60.0f);
        if (frame % 60 == 0) {
            std::printf("%6.2f s  taxi at (%.0f, %.0f), wheel turned %.0f degrees, %zu actions running\n", now,
                        taxi->getPositionX(), taxi->getPositionY(), wheel->getRotation(),
                        taxi->getNumberOfRunningActions() + wheel->getNumberOfRunningActions());
        }
    }
    Engine::reset();
    return 0;
}
