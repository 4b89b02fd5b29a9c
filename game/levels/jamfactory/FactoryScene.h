#pragma once
// What the raccoon's two factories share: a layer node ("JamLayer" or "ChristmasLayer")
// with the autoclave, its panel, start button, smoke puffs and help signs, the conveyor
// and the floor, the raccoon, one shared timeline run on the autoclave and the raccoon,
// a stage machine (JamStage) guarded by the state, and the physics rules of the intakes,
// the "Edge" markers and the running conveyor.
//
// Two physics groups never touch: group 1 (machinery, items lying on it), group 2
// (floor, walls, autoclave, and whatever the child carries or has dropped).
//
// A derived level: createScene() `return createFactoryScene<MyScene>(...)`; init() calls
// initFactory(); it answers the touches and the intakes that differ.
//
// A finger owns what it picks up: only that finger moves or drops it, and other fingers are
// refused while it carries. An item let go over its intake is taken in; one let go elsewhere
// lies loose, can be taken again, and when the stage wants it and nobody takes it within
// kOwnWaySeconds of play it flies into its intake by itself (or, when the stage has no use for
// it, back where it came from). A refused tap goes to the level's help ("Boop"), which points
// at what the stage waits for.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/AComAudioManager.h"
#include "axle/base/Ref.h"
#include "axle/core/Scene.h"
#include "axle/ui/Widget.h"
#include "core/AScene.h"

namespace axle {
class Button;
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class Sprite;
class Texture;
class Timeline;
class Touch;
}  // namespace axle

enum JamStage {
    Busy = 0,
    Idle = 1,
    TipperArrive = 2,
    TipperUnload = 3,
    TipperLeave = 4,
    Wash = 5,
    PlatformUp = 6,
    GrabApple = 8,
    GrabJar = 9,
    PressStart = 10,
    PlatformDown = 11,
    Done = 12,
    GiftShown = 13,
};

class FactoryScene : public AScene {
public:
    enum HelpAnimationType { AppleHelpSign = 0, EmptyJarHelpSign = 1 };

    static constexpr float kGravity = -1000;
    static constexpr int kSubsteps = 10;
    static constexpr int kCarriedZOrder = 500;
    static constexpr int kDroppedZOrder = 11;
    static constexpr int kSuckedZOrder = 9;
    static constexpr float kConveyorSpeed = 100;
    static constexpr float kWowDelay = 2.3f;
    static constexpr int kNoFinger = -1;
    static constexpr float kOwnWaySeconds = 3;
    static constexpr float kOwnWayFlight = 0.8f;
    // Let go within this many points left or right of an intake's mouth, and up to
    // kCatchHeight above it, an item is taken in.
    static constexpr float kCatchHalfWidth = 75;
    static constexpr float kCatchHeight = 260;
    static constexpr const char* kRefusedSound = "Boop";

    void onEnter() override;

    // A blinking help sign on the autoclave; types other than 0 and 1 do nothing.
    void startHelpAnimation(int type);
    void stopHelpAnimation(int type);
    // One puff keeps puffing, with a fresh random delay each cycle, until stopped.
    void smokeAnimation(axle::Node* puff);
    void runSmokeAnimation();
    void stopSmokeAnimation();
    // The raccoon comes up for the last product made; "Wow" 2.3 s later.
    void playFinishAnimation();

    int getState() const { return _state; }
    int getNextState() const { return _nextState; }
    axle::Node* getDraggedNode() const { return _draggedNode; }
    bool isConveyorRunning() const { return _conveyorRunning; }
    axle::Node* getLayerNode() const { return _layerNode; }
    axle::PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    const axle::RefVector<axle::Node>& getFullJars() const { return _fullJars; }
    AComAudioManager* getAudioManager() const { return _audioManager.get(); }
    // The id of the finger carrying an item, or kNoFinger.
    int getCarryingFinger() const { return _carryingFinger; }
    // Items let go away from their intake and not taken again yet.
    std::vector<axle::Node*> getLooseItems() const;
    // A loose item the stage wants, else what the stage waits for (stageThing()); none while
    // a finger carries or the machine works.
    axle::Node* nextThing() const override;

protected:
    explicit FactoryScene(std::string layerName) : _layerName(std::move(layerName)) {}

    static void show(axle::Node* node, bool visible);
    // One mask for the body's category, collision and contact-test bitmasks.
    static void setMasks(axle::PhysicsBody* body, int mask);
    // A carried item's body (apples, jars, toys, products): the mask, mass 5000, damping 1; added to `item`.
    static void makeItemBody(axle::Node* item, axle::PhysicsBody* body, int mask);
    // A sprite of `model`'s picture (none when it is not a sprite), centred on its position.
    static axle::Sprite* centredCopy(const axle::Node* model);

    // An engine scene with a physics world holding a new T under `layerName`.
    template <class T>
    static axle::Scene* createFactoryScene(const char* layerName, int debugDrawMask) {
        axle::Scene* scene = axle::Scene::create();
        T* layer = axle::makeAutoreleased<T>();
        if (layer) layer->adoptInto(scene, layerName, debugDrawMask);
        return scene;
    }

    // Loads `file`, sizes the scene node and the named children to the screen, lays them out,
    // orders the nodes, collects the level's sources of items, registers the contact and touch
    // listeners, adds the scene node under the layer name and loads the effects.
    bool initFactory(const std::string& file, std::initializer_list<const char*> sized,
                     std::initializer_list<const char*> effects);
    virtual void setupZOrdersAndVisibility() = 0;
    virtual void setupEmptyJarVector() = 0;
    virtual const char* sharedTimelineFile() const = 0;

    static constexpr const char* kConveyorSoundKey = "stopConvoyerSound";

    axle::Node* child(const std::string& name) const;
    template <class T>
    T* child(const std::string& name) const {
        return dynamic_cast<T*>(child(name));
    }
    axle::Node* autoclaveChild(const std::string& name) const;
    void playEffect(const std::string& name, bool loop = false);

    void setChildZOrder(const std::string& name, int z);
    // Direct children of the layer: "EmptyJar" z-order 2; "Smoke_1" to "Smoke_3" z-order 11,
    // hidden and flat, collected as the smoke puffs.
    void orderItemsAndSmokePuffs();
    void setupRaccoon();
    void setupConveyorAndFloor();
    // Bodies, the panel's idle look, the start button disabled and wired.
    void setupAutoclave();
    void setupTouchLogic();
    void setupPhysicColisionLogic();
    void setPanelIdle();
    void setStartButtonEnabled(bool enabled);

    // Plays `animation` of the shared timeline on `node`; `done` at its last frame.
    void playSharedAnimation(axle::Node* node, const std::string& animation, std::function<void()> done);
    void stopSharedAnimation(axle::Node* node);

    virtual bool onTouchBegan(axle::Touch* touch) = 0;
    virtual void onTouchMoved(axle::Touch* touch);
    void onTouchEnded(axle::Touch* touch);
    // The item follows the finger of the touch being handled: disabled body, at `at`, z-order 500.
    void pickUp(axle::Node* item, const axle::Vec2& at);
    // The intake marker ("DestroyEdge", "JarEdge") that takes `item` in, or null.
    virtual axle::Node* intakeFor(const axle::Node* item) const = 0;
    // Whether the stage is waiting for `item` to go into its intake.
    virtual bool wantsInIntake(const axle::Node* item) const = 0;
    // What falling into the mouth of `edge` does to `item`.
    virtual void takeIn(axle::Node* item, axle::Node* edge) = 0;
    // A loose item the stage has no use for now goes back where it came from; false: it stays.
    virtual bool sendBack(axle::Node*) { return false; }
    // What the stage waits for the child to touch, the start button's press aside.
    virtual axle::Node* stageThing() const { return nullptr; }
    // The item flies by itself to the world point `to`, its body off, and `landed` runs there.
    void flyOnItsOwn(axle::Node* item, const axle::Vec2& to, std::function<void(axle::Node*)> landed);
    // After each look at the loose items.
    virtual void onLooseItemsTended() {}
    axle::Node* intakeMarker(const std::string& name) const;
    // The intake's mouth in world space.
    static axle::Vec2 mouthOf(const axle::Node* edge);
    void refused(const axle::Vec2& at);
    // The item flies into its intake by itself and is taken in there.
    void sendIntoIntake(axle::Node* item);
    bool onContactBegin(axle::PhysicsContact& contact);
    // The level's own rules for a pair, before the "Edge" rule; nothing when they do not apply.
    virtual std::optional<bool> itemContact(axle::Node* a, axle::Node* b);
    virtual void onJarAtIntake(axle::Node* jar, axle::Node* edge) = 0;
    void onPostSolve(axle::PhysicsContact& contact);
    // How fast the running conveyor carries `item` left.
    virtual float beltSpeedFor(const axle::Node*) const { return kConveyorSpeed; }
    virtual void onStartPressed(axle::Ref* sender, axle::Widget::TouchEventType type) = 0;
    // A press on the start button that slides off it before the finger lifts still counts:
    // a small child's press wanders.
    static bool isRelease(axle::Widget::TouchEventType type) {
        return type == axle::Widget::TouchEventType::Ended || type == axle::Widget::TouchEventType::Cancelled;
    }

    // The state goes Busy, the item stops being carried and sinks into the intake marked by
    // `edge`, then `done` runs with it. `height` is how far it sinks.
    void suckIntoIntake(axle::Node* item, axle::Node* edge, float height, std::function<void(axle::Node*)> done);
    // The machine starts: lamp lit, "AutoClave", "MakeJamAnimation", smoke; `made` at its end.
    void runMachine(std::function<void()> made);
    // A product lying on the conveyor, named "FullJar", at the template "JarWithJam".
    axle::Node* makeProduct(axle::Texture* texture, float scale);
    // After a product is made: "Roll" looping until no product is left, the machine back to idle.
    void rollProduct();
    // Keeps `jar` alive while it moves to `parent`, where its actions go on.
    static void reparent(axle::Node* jar, axle::Node* parent, const axle::Vec2& at, float scale);
    void runRaccoonOff();
    virtual void onRaccoonAppeared() = 0;
    virtual void onRaccoonGone() = 0;
    void stopConvoyerSound(float dt);

    static void moveToTouch(axle::Node* node, const axle::Vec2& world);
    // An item being removed stops being the carried one.
    void forgetIfDragged(axle::Node* node);
    static bool leftTheScreen(const axle::Node* node, float visibleWidth);
    static float random01();

    std::string _layerName;
    axle::PhysicsWorld* _physicsWorld = nullptr;
    axle::Node* _layerNode = nullptr;
    int _state = Busy;
    int _nextState = Idle;
    axle::RefVector<axle::Node> _smokePuffs;
    axle::RefVector<axle::Node> _fullJars;
    axle::Node* _draggedNode = nullptr;
    axle::Button* _startButton = nullptr;
    bool _conveyorRunning = false;
    std::unique_ptr<AComAudioManager> _audioManager;
    // The level's end has begun: touches belong to what comes after it.
    bool _levelOver = false;

private:
    void adoptInto(axle::Scene* scene, const char* layerName, int debugDrawMask);
    bool touchBegan(axle::Touch* touch);
    bool carries(const axle::Touch* touch) const;
    bool overIntake(const axle::Node* item, const axle::Node* edge) const;
    void forgetLoose(const axle::Node* item);
    bool findWay(axle::Node* item);

    int _carryingFinger = kNoFinger;
    bool _pickedUp = false;
};
