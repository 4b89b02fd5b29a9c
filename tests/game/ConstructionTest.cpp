/*
 * Drives the construction level with simulated touches and reads back what stands on the site. The
 * level is looked up afresh on each call, so startLevel() has to run first; jeep() and
 * draggedPiece() give null while another kind of scene is running. Frames are stepped between
 * touch events so that the level can react to one before the next arrives.
 */
#include "ConstructionTest.h"

#include "axle/ui/ScrollView.h"
#include "levels/construction/BlueJeep.h"
#include "levels/construction/ConstructionScene.h"

namespace vroomly::testing {

void ConstructionTest::SetUp() {
    ShippedContentTest::SetUp();
    registerShellReaders();
}

ConstructionScene* ConstructionTest::startLevel() {
    run(ConstructionScene::createScene());
    return level();
}

ConstructionScene* ConstructionTest::level() const { return dynamic_cast<ConstructionScene*>(runningLevel()); }

BlueJeep* ConstructionTest::jeep() const { return level() ? level()->getJeep() : nullptr; }

void ConstructionTest::dragOutOfPanel(const std::string& picture, axle::Vec2 to, int id) {
    auto* scroll = find<axle::ScrollView>("Scroll");
    axle::Node* sprite = scroll ? scroll->getContentChildByName(picture) : nullptr;
    // The assertion returns from this helper only; the calling function carries on after it.
    ASSERT_NE(sprite, nullptr) << picture;
    const axle::Vec2 from = centreOf(sprite);
    touchDown(from, id);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
        // One frame passes before each move. Move i lands i/6 of the way, so the third is halfway
        // and the sixth is at `to`.
        stepFrames(1);
        touchMove(from + (to - from) * (static_cast<float>(i) / kSteps), id);
    }
    stepFrames(1);
}

void ConstructionTest::dropFromPanel(const std::string& picture, axle::Vec2 to, int id) {
    dragOutOfPanel(picture, to, id);
    touchUp(to, id);
    stepFrames(1);
}

axle::Node* ConstructionTest::draggedPiece() const {
    return level() ? level()->getSceneNode()->getChildByTag(ConstructionScene::kDraggedPieceTag) : nullptr;
}

std::vector<axle::Node*> ConstructionTest::placedPieces() const {
    std::vector<axle::Node*> pieces;
    for (axle::Node* child : find("ConstructionSceneBg")->getChildren())
        if (child->getName() == "Node") pieces.push_back(child);
    return pieces;
}

void ConstructionTest::press(const std::string& button) {
    const axle::Vec2 at = centreOf(find(button));
    touchDown(at);
    stepFrames(1);
    touchUp(at);
    stepFrames(1);
}

}  // namespace vroomly::testing
