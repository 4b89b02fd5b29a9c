#pragma once
// The building-site sandbox. The child drags pieces out of the panel "Scroll" and drops
// them on the site: a piece dropped inside "ObjectPool" becomes a physics copy under
// "ConstructionSceneBg" that falls onto the foundation "basement" and stacks; one dropped
// elsewhere slides off the bottom and goes. Pieces on the site can be grabbed and dragged.
// "btn_excavator" sends the blue jeep racing in (hidden again on the 13th tick of a 1 s
// timer); "btn_volcano" hides it and shakes the site, rocking the foundation. The jeep's
// fire shows 2 s after a body named "BlueJeep" touches something, on the jeep's bonnet,
// and hides with the jeep. A piece placed or let go on the site knocks, the jeep's engine
// roars as it starts, the earthquake rumbles, and a touch on nothing goes to the level's help
// ("nudge"), which shows the panel's top picture. No stars, no end.
//
// Every body of the level has category, collision and contact-test bitmask 1.

#include <string>
#include <unordered_map>

#include "core/AScene.h"

namespace axle {
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class Touch;
class Widget;
}  // namespace axle

class BlueJeep;

class ConstructionScene : public AScene {
public:
    static constexpr const char* kSceneFile = "ConstructionScene.csb";
    // The piece being dragged out of the panel is the scene node's child with this tag.
    static constexpr int kDraggedPieceTag = 1000;
    static constexpr int kDraggedPieceZOrder = 5;
    static constexpr int kPlacedPieceZOrder = 3;
    // A piece dropped outside "ObjectPool" slides to this height and is removed.
    static constexpr float kDiscardY = -400;
    static constexpr float kDiscardSeconds = 1;
    // The jeep is hidden once the timer has counted this many seconds of it.
    static constexpr float kJeepSeconds = 12;
    static constexpr float kExcavatorRefusalSeconds = 1;
    static constexpr float kVolcanoRefusalSeconds = 2;
    static constexpr float kFireDelaySeconds = 2;
    static constexpr const char* kExcavatorTimerKey = "excavatorTimer";

    // A scene with a physics world (gravity (0, -1000), no debug drawing) holding the level.
    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;

    // The buttons' handlers, a listener per panel picture, the grab listener, the contact listener.
    void initEvents();
    void runExcavatorAnimation();
    void runVolcanoAnimation();
    // Every second once the excavator was pressed: hides the jeep after kJeepSeconds, and
    // counts a second while it is out.
    void excavatorTimer(float dt);
    // Drags from the panel picture `sprite`: a new piece follows the finger from the picture.
    void registerTouchesForSprite(axle::Node* sprite);
    // Grabs of pieces on the site.
    void registerTouchForDrag();
    void enableCollisions();

    // The file a panel picture's piece is read from, for a name of any length.
    static std::string piecePath(const std::string& pictureName);

    axle::PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    BlueJeep* getJeep() const { return _jeep; }
    float getJeepSeconds() const { return _jeepSeconds; }
    // The grab node ("mouse") of each finger that holds a piece.
    const std::unordered_map<int, axle::Node*>& getGrabs() const { return _grabs; }
    // The panel's top picture: a touch on nothing goes to the level's help, which shows it.
    axle::Node* nextThing() const override;

private:
    void onExcavatorPressed(axle::Widget* button);
    void onVolcanoPressed(axle::Widget* button);
    bool onPanelTouchBegan(axle::Node* sprite, axle::Touch* touch);
    void onPanelTouchMoved(axle::Touch* touch);
    // Lifted and cancelled fingers drop the piece alike.
    void onPanelTouchEnded();
    // The body of the placed piece nearest a finger beside one (none under it); null when none is that near.
    axle::PhysicsBody* pieceBeside(const axle::Vec2& location) const;
    bool onGrabBegan(axle::Touch* touch);
    void onGrabMoved(axle::Touch* touch);
    // Lifted and cancelled fingers let go alike, so no pin and grab node are left behind.
    void onGrabEnded(axle::Touch* touch);
    bool onContactBegin(axle::PhysicsContact& contact);
    bool onAPanelPicture(axle::Vec2 point) const;
    axle::Vec2 inSceneNode(axle::Touch* touch) const;

    axle::PhysicsWorld* _physicsWorld = nullptr;
    float _jeepSeconds = 0;
    BlueJeep* _jeep = nullptr;
    std::unordered_map<int, axle::Node*> _grabs;
};
