/*
 * Checks that a TouchableNode hears touches only once initEvents has run and follows only those it
 * claims, and that suitcases in a scene file are created as Suitcase objects. RecordingNode notes
 * each handler call in one list, so both the calls and their order can be compared.
 */
#include <string>
#include <vector>

#include "GameTest.h"
#include "SceneContract.h"
#include "axle/scene/ReaderRegistry.h"
#include "axle/scene/SceneReader.h"
#include "core/TouchableNode.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/SuitcaseReader.h"

namespace {

using axle::Vec2;

// Notes what reaches each handler.
class RecordingNode : public TouchableNode {
public:
    std::vector<std::string> seen;

    // The answer comes from the base class, so the test sees its real decision on whether to claim
    // the touch.
    bool onTouchBegan(axle::Touch* touch) override {
        seen.push_back("began");
        return TouchableNode::onTouchBegan(touch);
    }
    void onTouchMoved(axle::Touch*) override { seen.push_back("moved"); }
    void onTouchEnded(axle::Touch*) override { seen.push_back("ended"); }
};

class TouchableNodeTest : public vroomly::testing::GameTest {};

TEST_F(TouchableNodeTest, TouchesReachTheOverridesOnlyAfterInitEvents) {
    axle::Scene* scene = runScene();
    auto* silent = axle::makeAutoreleased<RecordingNode>();
    auto* listening = axle::makeAutoreleased<RecordingNode>();
    ASSERT_TRUE(silent && listening);
    EXPECT_TRUE(logged("IT'S A TouchableNode BABY!"));
    EXPECT_EQ(listening->getContentSize().width, 100);
    EXPECT_EQ(listening->getContentSize().height, 100);
    silent->setPosition(0, 0);
    listening->setPosition(200, 0);
    scene->addChild(silent);
    scene->addChild(listening);
    listening->initEvents();

    // The first point is meant for the silent node, the second for the listening one and the third
    // for neither. The listening node is offered all three but claims only the second, which gives
    // began, then began, moved, ended, then began.
    for (Vec2 at : {Vec2(50, 50), Vec2(250, 50), Vec2(350, 50)}) {
        touchDown(at);
        touchMove(at + Vec2(5, 5));
        touchUp(at + Vec2(5, 5));
    }
    EXPECT_TRUE(silent->seen.empty());
    EXPECT_NE(listening->getTouchListener(), nullptr);
    // Touches outside its area are offered but not claimed, so their moves and ends stay away.
    const std::vector<std::string> expected{"began", "began", "moved", "ended", "began"};
    EXPECT_EQ(listening->seen, expected);
}

TEST_F(TouchableNodeTest, SuitcasesFromAFileAreSuitcasesWhateverTheyHold) {
    // The reader has to be registered before the load, since the nodes are created while the file
    // is read.
    axle::ReaderRegistry::registerReader(SuitcaseReader::kReaderName, &SuitcaseReader::getInstance);
    axle::RefPtr<axle::Node> root = axle::SceneReader::createNodeWithFile("Taxi/Suitcases.csb");
    ASSERT_TRUE(root);
    // The last path checks a suitcase nested in another one, so the reader must also be used below
    // the top level.
    for (const char* path : {"Bare", "Packed", "Packed/Inner"})
        EXPECT_NE(dynamic_cast<Suitcase*>(vroomly::testing::nodeAtPath(root.get(), path)), nullptr) << path;
    EXPECT_EQ(dynamic_cast<Suitcase*>(root->getChildByName("NotASuitcase")), nullptr);
    // A custom reader must not cost the node its children.
    EXPECT_EQ(root->getChildByName("Packed")->getChildrenCount(), 2u);
    EXPECT_TRUE(logged("IT'S A Suitcase BABY!"));
    EXPECT_EQ(SuitcaseReader::getInstance(), SuitcaseReader::getInstance());
}

}  // namespace
