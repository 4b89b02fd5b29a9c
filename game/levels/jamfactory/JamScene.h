#pragma once
// The raccoon's jam factory. Taps bring the tipper, pour ten dirty apples into the pool,
// send the tipper away, wash the apples and lift the platform; the conveyor carries them
// left. An apple dropped on the autoclave's apple intake and an empty jar from the cupboard
// dropped on its jar intake light the panel; the start button makes a jar of jam that
// rolls left until the raccoon takes it. Apples leaving the screen are removed; an empty
// platform goes down for a new load at the next tap. Jam made with no apple left ends the
// level: "End", and 1.5 s later the next level. No stars, no balloons.

#include "levels/jamfactory/FactoryScene.h"

class JamScene : public FactoryScene {
public:
    static constexpr const char* kSceneFile = "JamScene.csb";
    static constexpr const char* kTimelineFile = "res/JamScene/JamLayer.csb";
    static constexpr int kApplesPerLoad = 10;
    // The belt keeps an untouched load's last apple here (its centre, in the layer), where a
    // child looks, rather than at the screen's edge.
    static constexpr float kWaitingAppleX = 200;

    JamScene() : FactoryScene("JamLayer") {}
    static axle::Scene* createScene();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void setupZOrdersAndVisibility() override;
    // Collects the cupboard's "EmptyJar" sprites, afresh.
    void setupEmptyJarVector() override;
    void setupTipperLadle();
    void setupPlatform();

    // One apple, with its dirt, at a world position (20 points of random jitter in x).
    void addAppleToPosition(const axle::Vec2& world);
    void spawnAppleFromLadle(axle::Node* ladle);
    void onJamMade();
    void lastFullJarChecker(float dt);
    void checkAppleCountOnScreen(float dt);
    void checkFullJarCountOnScreen(float dt);

    const axle::RefVector<axle::Node>& getApples() const { return _apples; }
    const axle::RefVector<axle::Node>& getCupboardJars() const { return _cupboardJars; }
    const axle::RefVector<axle::Node>& getLooseJars() const { return _looseJars; }

protected:
    const char* sharedTimelineFile() const override { return kTimelineFile; }
    bool onTouchBegan(axle::Touch* touch) override;
    std::optional<bool> itemContact(axle::Node* a, axle::Node* b) override;
    void onJarAtIntake(axle::Node* jar, axle::Node* edge) override;
    axle::Node* intakeFor(const axle::Node* item) const override;
    bool wantsInIntake(const axle::Node* item) const override;
    void takeIn(axle::Node* item, axle::Node* edge) override;
    float beltSpeedFor(const axle::Node* item) const override;
    bool sendBack(axle::Node* item) override;
    axle::Node* stageThing() const override;
    void onStartPressed(axle::Ref* sender, axle::Widget::TouchEventType type) override;
    void onRaccoonAppeared() override;
    void onRaccoonGone() override;

private:
    bool grabApple(const axle::Vec2& at);
    bool grabJar(const axle::Vec2& at);
    // What the stage waits for (the belt's apple, a cupboard jar), left untaken while the child
    // plays elsewhere, goes into the machine by itself.
    bool bringOnItsOwn(axle::Node* next);
    // The common tail of a tap that starts an animation.
    bool startAnimation(const axle::Vec2& at);
    // Sets the state to the next one and writes `line`: the end of an animation.
    void handOver(const char* line);
    void bringTipper();
    void pourApples();
    void sendTipperAway();
    void washApples();
    void liftPlatform();
    void lowerPlatform();
    void onAppleSucked(axle::Node* apple);
    void onJarSucked(axle::Node* jar);
    void endLevel();

    axle::RefVector<axle::Node> _apples;
    axle::RefVector<axle::Node> _cupboardJars;
    axle::RefVector<axle::Node> _looseJars;
    int _appleZOrder = 3;
    // An apple of the poured load has been taken: the belt may carry all the others off.
    bool _appleTakenFromLoad = false;
};
