// A small game for the player's tests, loaded by the player like the real one:
// a scene of named nodes (colour layers, pictures, text, a check box, clipping)
// whose touches write log lines, a button that opens a second scene (particles,
// physics outlines, nothing to touch) and an address, a service call, music, sounds and
// stored settings, and random numbers at launch.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Application.h"
#include "axle/platform/Log.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Random.h"
#include "axle/platform/ServiceLog.h"
#include "axle/platform/Settings.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"

namespace {

using namespace axle;

// The window tests keep only log lines with the tag "test", so what goes through here is what they
// see.
void say(const std::string& text) { log::write(LogPriority::Debug, "test", text); }

// Rounds to whole points so that a log line can be compared as text: (99.9998, 500.0001) becomes
// "100,500".
std::string at(Vec2 p) { return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)); }

// With a null parent the layer stays detached, which is how the clipping stencil below is made.
ColorLayer* box(Node* parent, const std::string& name, Rect rect, Color4B colour) {
    ColorLayer* layer = ColorLayer::create(colour);
    layer->setName(name);
    layer->setContentSize(rect.size);
    layer->setPosition(rect.origin);
    if (parent) parent->addChild(layer);
    return layer;
}

// Calls back with the phase ("began", "moved", "ended") of touches that start on the node.
void listen(Node* node, std::function<void(const char*, Touch*)> onTouch) {
    auto* listener = EventListenerTouchOneByOne::create();
    // A touch that lands on the node is taken here and goes no further to listeners behind it.
    listener->setSwallowTouches(true);
    // With VROOMLY_TEST_TRAP set every touch that lands is a fault for the monkey to find: it aborts.
    const bool trap = std::getenv("VROOMLY_TEST_TRAP") != nullptr;
    listener->onTouchBegan = [node, onTouch, trap](Touch* touch) {
        // Testing in the node's own space keeps the hit area right however the node or its parents
        // are placed. Returning false also means that no moved or ended call follows for that
        // touch.
        Vec2 local = node->convertToNodeSpace(touch->getLocation());
        const Size& size = node->getContentSize();
        if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
        // Comes after the hit test, so a touch that misses the node does not set it off.
        if (trap) std::abort();
        onTouch("began", touch);
        return true;
    };
    // Moves and ends are not tested against the box again: a touch that began on the node is
    // reported until it lifts, even outside it. Cancelling has no handler, so a cancelled touch
    // writes nothing and presses no button.
    listener->onTouchMoved = [onTouch](Touch* touch) { onTouch("moved", touch); };
    listener->onTouchEnded = [onTouch](Touch* touch) { onTouch("ended", touch); };
    Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

Scene* secondScene() {
    Scene* scene = Scene::create();
    scene->setName("SecondScene");
    box(scene, "Background", Rect(0, 0, 1136, 640), Color4B{40, 160, 80, 255});

    // A still emitter: its particles gather where it stands.
    ParticleSystem* sparks = ParticleSystem::createWithTotalParticles(50);
    sparks->setName("Sparks");
    // At 100 a second the 50 particles are out after half a second, and the long lifetime keeps
    // them on screen well after that.
    sparks->setEmissionRate(100);
    sparks->setLifetime(10);
    sparks->setStartSize(30);
    sparks->setPosition(800, 320);
    scene->addChild(sparks);

    // The crate has no picture of its own; what can be seen of it is the outline of its body.
    PhysicsWorld::attachTo(scene)->setDebugDrawMask(PhysicsWorld::kDebugDrawAll);
    Node* crate = Node::create();
    crate->setName("Crate");
    crate->setPosition(300, 300);
    PhysicsBody* body = PhysicsBody::createBox(Size(200, 100));
    // A body that is not dynamic stays at (300, 300) instead of falling.
    body->setDynamic(false);
    crate->addComponent(body);
    scene->addChild(crate);
    return scene;
}

Scene* firstScene() {
    Scene* scene = Scene::create();
    scene->setName("TestScene");
    box(scene, "Background", Rect(0, 0, 1136, 640), Color4B{30, 110, 190, 255});

    Node* buttons = Node::create();
    buttons->setName("Buttons");
    scene->addChild(buttons);
    for (int i = 0; i < 3; ++i) {
        ColorLayer* button =
            box(buttons, "Button", Rect(200.0f + 300.0f * i, 250, 120, 120), Color4B{250, 200, 40, 255});
        button->setVisible(i != 1);
        listen(button, [i](const char* phase, Touch*) {
            if (std::string(phase) != "ended") return;
            say("tapped Button " + std::to_string(i));
            AudioEngine::getInstance()->playEffect("sounds/tap.wav");
            Settings::getInstance()->setInteger("lastButton", i);
        });
    }

    ColorLayer* next = box(scene, "Next", Rect(950, 40, 150, 80), Color4B{230, 60, 60, 255});
    listen(next, [](const char* phase, Touch*) {
        if (std::string(phase) != "ended") return;
        Platform::openURL("https://example.org/next");
        Engine::getInstance()->replaceScene(secondScene());
    });

    ColorLayer* pad = box(scene, "Pad", Rect(50, 430, 300, 150), Color4B{255, 255, 255, 200});
    listen(pad, [](const char* phase, Touch* touch) {
        say(std::string("pad ") + phase + " " + std::to_string(touch->getId()) + " " + at(touch->getLocation()));
    });

    Node* cluster = Node::create();
    cluster->setName("Cluster");
    cluster->setPosition(500, 480);
    scene->addChild(cluster);
    box(cluster, "A", Rect(0, 0, 40, 40), Color4B{0, 0, 0, 255});
    box(cluster, "B", Rect(100, 0, 40, 40), Color4B{0, 0, 0, 255});
    box(cluster, "C", Rect(400, 0, 40, 40), Color4B{0, 0, 0, 255})->setVisible(false);

    // Pictures: one the test puts in the content folder, one that is missing.
    Sprite* picture = Sprite::create("pictures/magenta.png");
    picture->setName("Picture");
    picture->setPosition(700, 450);
    scene->addChild(picture);
    Sprite* missing = Sprite::create("pictures/taxi.png");
    missing->setName("Missing");
    missing->setAnchorPoint(Vec2(0.5f, 0.5f));
    missing->setContentSize(Size(160, 100));
    missing->setPosition(1000, 530);
    scene->addChild(missing);

    Text* title = Text::create("Vroomly", "", 40);
    title->setName("Title");
    title->setPosition(400, 600);
    scene->addChild(title);
    CheckBox* sound = CheckBox::create();
    sound->setName("Sound");
    sound->setSelected(true);
    sound->setEnabled(false);
    scene->addChild(sound);

    // Shows its red child only where the stencil is: the left half.
    ClippingNode* window = ClippingNode::create(box(nullptr, "Stencil", Rect(0, 0, 100, 100), Color4B{0, 0, 0, 255}));
    window->setName("Window");
    window->setPosition(600, 100);
    scene->addChild(window);
    box(window, "Inside", Rect(0, 0, 200, 100), Color4B{220, 0, 0, 255});

    Node* group = Node::create();
    group->setName("Group");
    group->setPosition(10, 10);
    scene->addChild(group);
    Node* empty = Node::create();
    empty->setName("Empty");
    empty->setPosition(50, 60);
    empty->setScale(0.5f, 2.0f);
    empty->setRotation(30);
    empty->setOpacity(128);
    group->addChild(empty);
    // Everything but the background scaled to nothing: a screen of one colour that still takes touches.
    if (std::getenv("VROOMLY_TEST_FLAT"))
        for (Node* child : scene->getChildren())
            if (child->getName() != "Background") child->setScale(0);
    return scene;
}

class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Engine* engine = Engine::getInstance();
        if (!engine->getView()) engine->setView(View::create("Test", Rect(0, 0, 1136, 640)));
        engine->getView()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
        // Libraries that print to stdout must not reach an event log written there.
        std::printf("noise on stdout\n");
        std::fflush(stdout);
        ServiceLog::emit({"screen", {{"name", std::string("TestStart")}}});
        say("random " + std::to_string(Random::lrand48()) + " " + std::to_string(Random::engine()()) + " " +
            std::to_string(Random::deviceSeed()));
        AudioEngine::getInstance()->setBackgroundMusicVolume(0.5f);
        AudioEngine::getInstance()->playBackgroundMusic("music/theme.mp3");
        engine->runWithScene(firstScene());
        return true;
    }
    // Its gate lets every grown-up through at once; with TEST_GAME_NO_GATE set it has none.
    bool askGrownUp(std::function<void()> granted) override {
        if (std::getenv("TEST_GAME_NO_GATE")) return false;
        say("gate");
        granted();
        return true;
    }
    void applicationDidEnterBackground() override {
        Engine::getInstance()->stopAnimation();
        say("background");
    }
    void applicationWillEnterForeground() override {
        Engine::getInstance()->startAnimation();
        say("foreground");
    }
};

}  // namespace

// C linkage keeps the name unmangled and default visibility keeps it exported, so it can be looked
// up by name in the loaded library.
extern "C" __attribute__((visibility("default"))) void axle_app_main() { new TestApplication(); }
