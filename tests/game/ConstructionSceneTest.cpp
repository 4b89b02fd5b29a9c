/*
 * Runs the construction level with real touches and stepped frames, then reads its nodes, bodies
 * and joints to see what became of them. A piece dragged from the panel turns into a physics body
 * when let go on the site and slides away when let go elsewhere; a placed piece can be grabbed
 * again through a joint that lasts as long as the touch. The jeep and the earthquake are timed
 * from their button presses, so an extra frame between the steps shifts the moments that are
 * checked. The jeep takes part in the physics only while it is out, and its fire follows a contact
 * of its nose.
 */
#include <cmath>
#include <string>
#include <vector>

#include "ConstructionTest.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsContact.h"
#include "axle/physics/PhysicsJoint.h"
#include "axle/physics/PhysicsShape.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/FileSystem.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Widget.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "levels/construction/BlueJeep.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/demolition/Brick.h"

namespace {

using axle::Vec2;

// The touch id handed to all the steps of a gesture, so that the down, the moves and the end
// belong to one finger.
constexpr int kFinger = 3;

// A position is given in the parent's space, so the node must still have a parent when this is
// called.
axle::Vec2 worldPosition(const axle::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

class ConstructionSceneTest : public vroomly::testing::ConstructionTest {
protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // level without checking for it.
        ASSERT_NE(startLevel(), nullptr);
    }

    // The grab nodes the layer holds.
    int grabNodes() const {
        // A grab puts a node of this name into the layer, so the count shows whether an ended grab
        // has left one behind.
        int count = 0;
        for (axle::Node* child : level()->getChildren())
            if (child->getName() == "mouse") ++count;
        return count;
    }
    void endTouch(bool cancelled, Vec2 at, int id) {
        // A cancelled touch goes straight to the dispatcher, which takes the id before the point,
        // the other way round from touchUp. Both ways then run one frame, so that callers see the
        // result.
        if (cancelled)
            engine()->getEventDispatcher()->touchCancelled(id, at);
        else
            touchUp(at, id);
        stepFrames(1);
    }
    // A piece dropped on the site and settled on the foundation.
    axle::Node* placeAndSettle(const std::string& picture) {
        dropFromPanel(picture, kOnSite);
        stepSeconds(2);
        std::vector<axle::Node*> pieces = placedPieces();
        // The newest piece stands last in the list. Null means that nothing was placed, which the
        // caller has to check.
        return pieces.empty() ? nullptr : pieces.back();
    }
    std::vector<axle::Node*> jeepBodyParts() const {
        std::vector<axle::Node*> parts;
        // Picked by having a physics body, so children of the jeep without one are left out.
        for (axle::Node* child : jeep()->getChildren())
            if (axle::PhysicsBody::of(child)) parts.push_back(child);
        return parts;
    }
    axle::Widget* button(const std::string& name) const { return find<axle::Widget>(name); }
};

struct PieceRow {
    const char* picture;
    const char* file;
};

TEST_F(ConstructionSceneTest, APieceDroppedOnTheSiteBecomesAPhysicsCopyWhereItWasAndFallsOntoTheFoundation) {
    for (PieceRow row :
         {PieceRow{"DoorPurple", "ConstructionScene/DoorPurple.csb"},
          PieceRow{"BrickRed", "DemolitionScene/BrickRed.csb"}, PieceRow{"RoofWide", "DemolitionScene/RoofWide.csb"}}) {
        SCOPED_TRACE(row.picture);
        // The rows drop their pieces at the same point of one level, so the site fills up and the
        // count is taken anew for each row.
        const std::size_t before = placedPieces().size();
        dragOutOfPanel(row.picture, kOnSite);
        axle::Node* dragged = draggedPiece();
        ASSERT_NE(dragged, nullptr);
        // While it is carried, the piece bears the path of its file as its name, not the name of
        // the picture.
        EXPECT_EQ(dragged->getName(), row.file);
        EXPECT_EQ(dragged->getLocalZOrder(), ConstructionScene::kDraggedPieceZOrder);
        EXPECT_NEAR(worldPosition(dragged).distance(kOnSite), 0, 0.01);

        touchUp(kOnSite);
        EXPECT_EQ(draggedPiece(), nullptr);
        std::vector<axle::Node*> pieces = placedPieces();
        ASSERT_EQ(pieces.size(), before + 1);
        axle::Node* piece = pieces.back();
        EXPECT_NEAR(worldPosition(piece).distance(kOnSite), 0, 0.01);
        EXPECT_EQ(piece->getLocalZOrder(), ConstructionScene::kPlacedPieceZOrder);
        axle::PhysicsBody* body = axle::PhysicsBody::of(piece);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isDynamic());
        EXPECT_TRUE(body->isGravityEnabled());
        EXPECT_EQ(body->getCategoryBitmask(), 1);
        EXPECT_EQ(body->getCollisionBitmask(), 1);
        EXPECT_EQ(body->getContactTestBitmask(), 1);
        EXPECT_TRUE(piece->getChildByName("body")->isVisible());

        // Stacked on the pieces before it, it takes a moment to settle.
        stepSeconds(3);
        // A small speed is allowed, as a piece in a stack may still be creeping.
        EXPECT_LT(body->getVelocity().length(), 5);
        EXPECT_LT(AUtils::convertNodeToWorldSpaceRect(piece).getMinY(), kOnSite.y);
        // The foundation's top lies near 90, so a lower edge above 80 means the piece did not sink
        // through it.
        EXPECT_GT(AUtils::convertNodeToWorldSpaceRect(piece).getMinY(), 80) << "it comes to rest on what is below";
    }
}

TEST_F(ConstructionSceneTest, EveryBodyOfTheSiteHasItsMaterialDampingAndMasks) {
    // The last row of the table needs a placed piece; the foundation and the jeep's parts are in
    // the level from the start.
    dropFromPanel("BrickRed", kOnSite);
    ASSERT_EQ(placedPieces().size(), 1u);
    struct BodyRow {
        const char* what;
        axle::Node* node;
        bool dynamic;
        float density, damping;
    };
    for (BodyRow row : {BodyRow{"foundation", find("basement"), false, 1.0f, 1},
                        BodyRow{"hull", find("BlueJeep/Hull"), true, 0.1f, 0.1f},
                        BodyRow{"nose", find("BlueJeep/BlueJeep"), true, 0.1f, 0.1f},
                        BodyRow{"piece", placedPieces().front(), true, 0.4f, 1}}) {
        SCOPED_TRACE(row.what);
        axle::PhysicsBody* body = axle::PhysicsBody::of(row.node);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->isDynamic(), row.dynamic);
        EXPECT_EQ(body->isGravityEnabled(), row.dynamic) << "only the foundation floats";
        // One number stands for both kinds of damping. The jeep's 0.1 takes away far less of its
        // speed than the 1 of the pieces.
        EXPECT_FLOAT_EQ(body->getLinearDamping(), row.damping);
        EXPECT_FLOAT_EQ(body->getAngularDamping(), row.damping);
        // Material and masks belong to the shapes, not to the body. Without this check a body with
        // no shapes would pass the loop below untested.
        ASSERT_FALSE(body->getShapes().empty());
        for (axle::PhysicsShape* shape : body->getShapes()) {
            EXPECT_FLOAT_EQ(shape->getMaterial().density, row.density);
            EXPECT_FLOAT_EQ(shape->getMaterial().restitution, 0.1f);
            EXPECT_FLOAT_EQ(shape->getMaterial().friction, 0.5f);
            // With the same bit in all three masks these bodies collide with one another and
            // report their contacts, and the jeep's fire depends on such a report.
            EXPECT_EQ(shape->getCategoryBitmask(), 1);
            EXPECT_EQ(shape->getCollisionBitmask(), 1);
            EXPECT_EQ(shape->getContactTestBitmask(), 1);
        }
    }
}

TEST_F(ConstructionSceneTest, TheWidestPieceAtTheLeftEdgeLandsOnTheFoundationClearOfTheWaitingJeep) {
    // Let go at x = 1, the roof reaches out past the left edge to where the jeep waits. If the
    // hidden jeep were solid, the roof could come to rest on it, tilted or too high.
    dropFromPanel("RoofWide", Vec2(1, 300));
    stepSeconds(2);
    ASSERT_EQ(placedPieces().size(), 1u);
    EXPECT_NEAR(AUtils::convertNodeToWorldSpaceRect(placedPieces().front()).getMinY(), 90, 3);
    EXPECT_NEAR(placedPieces().front()->getRotation(), 0, 1) << "lies flat, on nothing unseen";
    EXPECT_FALSE(find("BlueJeep/Fire")->isVisible());
}

TEST_F(ConstructionSceneTest, TheWaitingJeepIsOutOfTheWorldSoAPiecePulledOffTheLeftEdgeLightsNoFire) {
    for (axle::Node* part : jeepBodyParts()) EXPECT_FALSE(axle::PhysicsBody::of(part)->isEnabled()) << part->getName();
    dropFromPanel("RoofWide", Vec2(150, 300));
    stepSeconds(2);
    ASSERT_EQ(placedPieces().size(), 1u);
    axle::Node* roof = placedPieces().front();
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(roof);
    const Vec2 from(box.getMaxX() - 10, box.getMidY()), to(5, box.getMidY());
    touchDown(from, kFinger);
    // The finger travels from near the roof's right end to x = 5 in 60 equal steps, one a frame,
    // and is halfway at i = 30. The joint gets time to pull the roof along, and most of the roof
    // ends up beyond the left edge.
    for (int i = 1; i <= 60; ++i) {
        stepFrames(1);
        touchMove(from + (to - from) * (static_cast<float>(i) / 60), kFinger);
    }
    stepSeconds(1);
    touchUp(to, kFinger);
    // Three seconds outlast the 2 s between a contact and the fire, so a contact made during the
    // pull would show by now.
    stepSeconds(3);
    EXPECT_LT(AUtils::convertNodeToWorldSpaceRect(roof).getMinX(), -150) << "where the jeep waits";
    EXPECT_FALSE(find("BlueJeep/Fire")->isVisible());
}

TEST_F(ConstructionSceneTest, APieceDroppedOffTheSiteSlidesDownToMinus400InOneSecondAndGoes) {
    const float width = engine()->getVisibleSize().width;
    // The first point is too low for the site, the second too far to the right.
    for (Vec2 drop : {Vec2(kOnSite.x, 20), Vec2(width - 90, 300)}) {
        SCOPED_TRACE(drop.x);
        axle::Node* sceneNode = level()->getSceneNode();
        const std::size_t children = sceneNode->getChildrenCount();
        dragOutOfPanel("Window", drop);
        // The reference keeps the node alive after the scene has let it go; without it the last
        // checks could read a freed piece.
        axle::RefPtr<axle::Node> piece(draggedPiece());
        ASSERT_TRUE(piece);
        touchUp(drop);
        EXPECT_EQ(draggedPiece(), nullptr);
        EXPECT_EQ(piece->getName(), "");
        EXPECT_EQ(piece->getTag(), 0);
        // It stays a child of the scene node while it slides, although it no longer counts as the
        // dragged piece.
        EXPECT_EQ(piece->getParent(), sceneNode);
        stepSeconds(0.5f);
        // Half the time is half the way: from y = 20 to -400 the piece is near -190, from y = 300
        // near -50. The 15 points allow for about one frame of the slide.
        EXPECT_NEAR(piece->getPosition().y, drop.y + (ConstructionScene::kDiscardY - drop.y) / 2, 15);
        EXPECT_FLOAT_EQ(piece->getPosition().x, drop.x);
        // Together with the first half this makes 1.05 s, just past the end of the slide.
        stepSeconds(0.55f);
        EXPECT_EQ(piece->getParent(), nullptr);
        EXPECT_EQ(sceneNode->getChildrenCount(), children);
        EXPECT_TRUE(placedPieces().empty());
    }
}

TEST_F(ConstructionSceneTest, ATouchOnThePanelBesideEveryPictureTakesNoPiece) {
    const axle::Rect panel = AUtils::convertNodeToWorldSpaceRect(find("Scroll"));
    // A point 12 inside the panel's left edge, beside the pictures. Moving on to the site and
    // letting go there must not bring out a piece either.
    const Vec2 beside(panel.getMinX() + 12, panel.getMidY());
    touchDown(beside);
    stepFrames(1);
    EXPECT_EQ(draggedPiece(), nullptr);
    touchMove(kOnSite);
    touchUp(kOnSite);
    stepFrames(1);
    EXPECT_TRUE(placedPieces().empty());
}

TEST_F(ConstructionSceneTest, ThePiecePathHoldsAPictureNameOfAnyLength) {
    EXPECT_EQ(ConstructionScene::piecePath("DoorPurple"), "ConstructionScene/DoorPurple.csb");
    EXPECT_EQ(ConstructionScene::piecePath("BrickHalf"), "DemolitionScene/BrickHalf.csb");
    // The 120 letters have to come through whole, so the path may not be built in a space of fixed
    // length. A name the level doesn't know goes to the DemolitionScene folder.
    const std::string longName(120, 'r');
    EXPECT_EQ(ConstructionScene::piecePath(longName), "DemolitionScene/" + longName + ".csb");
}

// A lifted and a cancelled finger end a grab and a panel drag alike.
class ConstructionTouchEndTest : public ConstructionSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConstructionTouchEndTest, AGrabbedPieceFollowsTheFingerAndIsLetGoWhereItIs) {
    const bool cancelled = GetParam();
    axle::Node* piece = placeAndSettle("BrickYellow");
    ASSERT_NE(piece, nullptr);
    const Vec2 rest = worldPosition(piece);
    axle::PhysicsWorld* world = level()->getPhysicsWorld();
    // Taken before the grab, so that the checks measure only the joint the grab adds and takes
    // away again.
    const std::size_t joints = world->getJoints().size();

    // The second round shows that the first left nothing behind to keep the same finger from
    // grabbing the same piece again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        touchDown(rest, kFinger);
        stepFrames(1);
        ASSERT_EQ(level()->getGrabs().size(), 1u);
        EXPECT_EQ(grabNodes(), 1);
        ASSERT_EQ(world->getJoints().size(), joints + 1);
        axle::PhysicsBody* body = axle::PhysicsBody::of(piece);
        // The limit grows with the mass, so a heavy piece can be pulled about as briskly as a
        // light one.
        EXPECT_FLOAT_EQ(world->getJoints().back()->getMaxForce(), body->getMass() * 50000);
        for (int i = 1; i <= 20; ++i) {
            touchMove(rest + Vec2(0, 10.0f * static_cast<float>(i)), kFinger);
            stepFrames(1);
        }
        stepSeconds(0.5f);
        // The finger has gone up 200 points in 20 steps; 150 is enough, since the piece hangs on a
        // joint and may lag behind.
        EXPECT_GT(worldPosition(piece).y, rest.y + 150) << "the pin pulls the piece after the finger";

        endTouch(cancelled, rest + Vec2(0, 200), kFinger);
        EXPECT_TRUE(level()->getGrabs().empty());
        EXPECT_EQ(grabNodes(), 0);
        EXPECT_EQ(world->getJoints().size(), joints);
        stepSeconds(2);
        EXPECT_NEAR(worldPosition(piece).y, rest.y, 3) << "let go, it falls back onto the foundation";
    }
}

TEST_P(ConstructionTouchEndTest, APanelDragEndsAsALiftedFingerDoes) {
    const bool cancelled = GetParam();
    dragOutOfPanel("BrickHalf", kOnSite, kFinger);
    endTouch(cancelled, kOnSite, kFinger);
    EXPECT_EQ(draggedPiece(), nullptr);
    EXPECT_EQ(placedPieces().size(), 1u);

    // Now the finger ends below the site. After 1.1 s the slide is over, and only the piece from
    // the first drag may be left.
    dragOutOfPanel("BrickHalf", Vec2(kOnSite.x, 10), kFinger);
    endTouch(cancelled, Vec2(kOnSite.x, 10), kFinger);
    EXPECT_EQ(draggedPiece(), nullptr);
    stepSeconds(1.1f);
    EXPECT_EQ(placedPieces().size(), 1u);
    EXPECT_EQ(level()->getSceneNode()->getChildByName(""), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LiftedOrCancelled, ConstructionTouchEndTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "Cancelled" : "Lifted");
                         });

TEST_F(ConstructionSceneTest, TheExcavatorSendsTheJeepFromItsStartAndItIsHiddenOnTheThirteenthTick) {
    EXPECT_FALSE(jeep()->isVisible());
    press("btn_excavator");
    EXPECT_TRUE(jeep()->isVisible());
    EXPECT_FALSE(button("btn_excavator")->isTouchEnabled());
    for (axle::Node* part : jeepBodyParts()) {
        SCOPED_TRACE(part->getName());
        EXPECT_TRUE(part->isVisible());
        // The frames of the press have already run, so the speed may have moved a little from its
        // start value.
        EXPECT_NEAR(axle::PhysicsBody::of(part)->getVelocity().x, BlueJeep::kStartSpeed, 40);
    }
    stepSeconds(1);
    EXPECT_TRUE(button("btn_excavator")->isTouchEnabled());

    // Pressed again while out: back at the start place, the count from 0. The timer keeps
    // ticking on whole seconds from the first press.
    stepSeconds(3.5f);
    EXPECT_GT(jeep()->getHull()->getPosition().x, 300);
    press("btn_excavator");
    EXPECT_EQ(level()->getJeepSeconds(), 0);
    EXPECT_LT(jeep()->getHull()->getPosition().x, 60);
    EXPECT_NEAR(axle::PhysicsBody::of(jeep()->getHull())->getVelocity().x, BlueJeep::kStartSpeed, 40);

    // The timer ticks on the whole seconds after the first press (from 2 s on), which was
    // 4.5 s and 4 frames ago; the 13th tick after the second press is the one at 17 s.
    stepSeconds(16.95f - 4.5f - 4.0f / 60);
    EXPECT_TRUE(jeep()->isVisible());
    // The ticks since the second press came at 5, 6 and so on up to 16 s, which makes 12; the next
    // one, at 17 s, hides the jeep.
    EXPECT_EQ(level()->getJeepSeconds(), 12);
    stepSeconds(0.1f);
    EXPECT_FALSE(jeep()->isVisible());
    EXPECT_EQ(level()->getJeepSeconds(), 0);
    // Hiding the jeep must also take its bodies out of the physics world, or pieces would bump
    // into something unseen.
    for (axle::Node* part : jeepBodyParts()) EXPECT_FALSE(axle::PhysicsBody::of(part)->isEnabled());
}

TEST_F(ConstructionSceneTest, TheExcavatorAloneHidesTheJeepFourteenSecondsAfterThePress) {
    press("btn_excavator");
    // With a single press the first tick comes at 2 s and the 13th at 14 s, so the jeep is still
    // out at 13.9 s.
    stepSeconds(13.9f);
    EXPECT_TRUE(jeep()->isVisible());
    stepSeconds(0.15f);
    EXPECT_FALSE(jeep()->isVisible());
}

TEST_F(ConstructionSceneTest, TheVolcanoHidesTheJeepAtOnceShakesTheSiteAndTakesTheNextPressTwoSecondsLater) {
    press("btn_excavator");
    stepSeconds(1);
    ASSERT_TRUE(jeep()->isVisible());
    axle::Node* background = find("ConstructionSceneBg");
    axle::Node* sky = find("SunCloudLayer");
    axle::Node* basement = find("basement");
    const Vec2 backgroundAt = background->getPosition(), skyAt = sky->getPosition(),
               basementAt = basement->getPosition();

    // The finger is held down for a frame, which shows that the jeep goes when the button is
    // touched and not when it is let go.
    touchDown(centreOf(button("btn_volcano")));
    stepFrames(1);
    EXPECT_FALSE(jeep()->isVisible());
    for (axle::Node* part : jeepBodyParts()) EXPECT_FALSE(axle::PhysicsBody::of(part)->isEnabled());
    EXPECT_FALSE(button("btn_volcano")->isTouchEnabled());
    touchUp(centreOf(button("btn_volcano")));

    // Frame 1 of the quake has run; these are measured from the press. A shake is 1/3 s.
    stepSeconds(0.2f - 1.0f / 60);
    EXPECT_NEAR(basement->getPosition().y, basementAt.y + 20, 0.5);
    EXPECT_LT(background->getPosition().x, backgroundAt.x - 7);
    EXPECT_LT(sky->getPosition().x, skyAt.x - 7);
    stepSeconds(0.45f);
    EXPECT_NEAR(basement->getRotation(), 20, 0.5);
    stepSeconds(0.35f);
    // By 1 s three shakes of 1/3 s are over, and the background and the sky stand where they were
    // while the foundation is still moving.
    EXPECT_NEAR(background->getPosition().x, backgroundAt.x, 0.01);
    EXPECT_NEAR(sky->getPosition().x, skyAt.x, 0.01);
    stepSeconds(0.4f);
    EXPECT_NEAR(basement->getRotation(), 0, 0.01);
    // The foundation has to come back to its exact place, or repeated earthquakes would carry it
    // further and further off.
    EXPECT_NEAR(basement->getPosition().distance(basementAt), 0, 0.01);

    stepSeconds(0.5f);
    EXPECT_FALSE(button("btn_volcano")->isTouchEnabled()) << "1.9 s after the press";
    stepSeconds(0.15f);
    EXPECT_TRUE(button("btn_volcano")->isTouchEnabled());
    EXPECT_TRUE(button("btn_volcano")->isEnabled());
}

TEST_F(ConstructionSceneTest, APlacedPieceSleepsOnTheFoundationAndTheEarthquakeWakesAndLiftsIt) {
    dragOutOfPanel("BrickRed", kOnSite);
    touchUp(kOnSite);
    ASSERT_FALSE(placedPieces().empty());
    axle::Node* piece = placedPieces().back();
    axle::PhysicsBody* body = axle::PhysicsBody::of(piece);
    ASSERT_NE(body, nullptr);
    // Time to fall, settle and then lie still long enough for the engine to put the body to sleep.
    stepSeconds(4);
    EXPECT_TRUE(body->isSleeping()) << "a resting piece costs the frame nothing";
    const float restingY = worldPosition(piece).y;

    press("btn_volcano");
    // Still within the foundation's rise, which reaches 20 points at 0.2 s. A body left asleep is
    // not simulated, so it would stay where it was while the foundation moved.
    stepSeconds(0.15f);
    EXPECT_FALSE(body->isSleeping());
    EXPECT_GT(worldPosition(piece).y, restingY + 5) << "it rides the foundation up";
}

TEST_F(ConstructionSceneTest, TheJeepsFireShowsTwoSecondsAfterItsFirstContact) {
    axle::Node* fire = find("BlueJeep/Fire");
    std::vector<std::uint64_t> contacts;
    auto* listener = axle::EventListenerPhysicsContact::create();
    listener->onContactBegin = [this, &contacts](axle::PhysicsContact& contact) {
        // Either of the two shapes may belong to the nose, so both are looked at. The frame number
        // is kept for each such contact.
        for (axle::PhysicsShape* shape : {contact.getShapeA(), contact.getShapeB()})
            if (shape->getBody()->getNode()->getName() == BlueJeep::kClassName)
                contacts.push_back(engine()->getTotalFrames());
        return true;
    };
    engine()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, find("basement"));

    // Longer than the fire's 2 s delay, so a contact made while the level loads would also come to
    // light here.
    stepSeconds(3);
    EXPECT_TRUE(contacts.empty()) << "the jeep waits at its start place touching nothing with its nose";
    EXPECT_FALSE(fire->isVisible());

    dropFromPanel("Window", Vec2(kOnSite.x, 140));
    press("btn_excavator");
    while (contacts.empty() && jeep()->getHull()->getPosition().x < 2000) stepFrames(1);
    // The loop above ends with the first contact or once the hull has passed x = 2000; in the
    // second case the test stops here.
    ASSERT_FALSE(contacts.empty()) << "the jeep's nose hits the window block";
    // The two steps look at 1.95 s and 2.05 s after the contact, on either side of the delay.
    stepSeconds(1.95f);
    EXPECT_FALSE(fire->isVisible());
    stepSeconds(0.1f);
    EXPECT_TRUE(fire->isVisible());
}

// Counts the house pieces alive, to see that pieces the level drops are freed.
class CountedBrick : public Brick {
public:
    CountedBrick() { ++live; }
    ~CountedBrick() override { --live; }
    // One count shared by all the pieces, nested ones included, so it can be read when none of
    // them is left.
    static inline int live = 0;
};

TEST_F(ConstructionSceneTest, PiecesDroppedOffTheSiteOrMissedAreFreedNestedTimelinesAndAll) {
    // The fixture's red brick nests another counted piece whose timeline runs from the load.
    axle::FileSystem::getInstance()->setSearchPaths({VROOMLY_FIXTURES_DIR "/game/Construction", "res"});
    // Without this, files read earlier could come from the cache in place of the fixture's. The
    // path, the cache and the reader are all changed before the first piece is loaded.
    axle::SceneReader::clearCache();
    // Registered under Brick's own class name, so the pieces loaded from now on are counted ones.
    ACustomObjectReader<CountedBrick>::registerReader(Brick::kClassName);
    const axle::Rect panel = AUtils::convertNodeToWorldSpaceRect(find("Scroll"));

    for (int round = 0; round < 40; ++round) {
        // Even rounds take the door and odd ones the red brick. Both are let go too low for the
        // site, and a touch that misses the pictures follows.
        dropFromPanel(round % 2 ? "BrickRed" : "DoorPurple", Vec2(kOnSite.x, 10));
        touchDown(Vec2(panel.getMinX() + 12, panel.getMidY()));
        stepFrames(1);
        touchUp(Vec2(panel.getMinX() + 12, panel.getMidY()));
        stepFrames(1);
    }
    // Outlasts the one-second slide of the last piece, so none may be alive any more.
    stepSeconds(1.1f);
    EXPECT_EQ(CountedBrick::live, 0);

    dropFromPanel("BrickRed", kOnSite);
    stepFrames(1);
    EXPECT_EQ(CountedBrick::live, 2) << "a placed piece stays, its nested part with it";
    // The reader stays registered after the test, so the plain Brick is put back for the tests
    // that follow.
    ACustomObjectReader<Brick>::registerReader(Brick::kClassName);
}

}  // namespace
