#pragma once
// The winter variant of the raccoon's factory. The tipper brings boxes of toys and an arrow
// points at it; each toy taken from the tipper and dropped into the autoclave lights a power
// cell, and after the box's last toy the start button flashes. The machine wraps a gift that
// rolls out, flies to the middle of the screen and waits; a tap opens it, it flies back, the
// raccoon takes it, runs off, comes back, and the balloons fly. Santa breathes and laughs, the
// garland blinks, Christmas music plays; the physics outlines are drawn over the level.

#include "levels/jamfactory/FactoryScene.h"

namespace axle {
class Sequence;
}

class ChristmasScene : public FactoryScene {
public:
    static constexpr const char* kSceneFile = "ChristmasScene.csb";
    static constexpr const char* kTimelineFile = "res/ChristmasScene/ChristmasLayer.csb";
    static constexpr const char* kSantaFile = "res/ChristmasScene/Santa.csb";
    static constexpr const char* kPrizeFile = "ChristmasScene/PrizeBox.csb";
    static constexpr const char* kMusicFile = "ChristmasScene/Sounds/HappyUkulele.mp3";
    static constexpr float kMusicVolume = 0.8f;
    // A carried toy follows the finger only this far inside the screen's edges.
    static constexpr float kDragInset = 100;

    ChristmasScene() : FactoryScene("ChristmasLayer") {}
    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void setupZOrdersAndVisibility() override;
    // Copies of the tipper's boxes, and one of them chosen at random to be packed.
    void setupEmptyJarVector() override;
    void setupGurlandAnimation();
    void runSantaBreathAnimation();
    void runSantaHoHo();
    void listenForSantaTouches();
    void runArrowAnimation();
    void stopArrowAnimation();
    void resertPowerBar();
    void runNextPowerBar();
    // Four half-second tints, dim and back, twice; a new action each call.
    static axle::Sequence* getFlashesAnimation();
    void runPrizeMoveAnimation(axle::Node* gift);
    void runPrizeDisappearAnimation();

    axle::Node* getCurrentBox() const { return _currentBox; }
    const axle::RefVector<axle::Node>& getBoxes() const { return _boxes; }
    axle::Node* getGift() const { return _gift; }

protected:
    const char* sharedTimelineFile() const override { return kTimelineFile; }
    bool onTouchBegan(axle::Touch* touch) override;
    void onTouchMoved(axle::Touch* touch) override;
    void onJarAtIntake(axle::Node* holder, axle::Node* edge) override;
    axle::Node* intakeFor(const axle::Node* item) const override;
    bool wantsInIntake(const axle::Node* item) const override;
    void takeIn(axle::Node* item, axle::Node* edge) override;
    axle::Node* stageThing() const override;
    void onLooseItemsTended() override;
    void onStartPressed(axle::Ref* sender, axle::Widget::TouchEventType type) override;
    void onRaccoonAppeared() override;
    void onRaccoonGone() override;

private:
    bool takeToy(const axle::Vec2& at);
    void onToySucked(axle::Node* holder);
    void onGiftMade();
    // No box left to pack: the balloons fly.
    bool finishWithoutGift();
    axle::Node* partsNode() const;
    void chooseBox();

    axle::RefVector<axle::Node> _boxes;
    axle::Node* _currentBox = nullptr;
    axle::Node* _gift = nullptr;
    bool _santaLaughing = false;
    axle::Vec2 _giftHome;
    axle::Vec2 _tipperParked{230, 0};
    axle::Vec2 _arrowHome;
    bool _arrowOnToy = false;
};
