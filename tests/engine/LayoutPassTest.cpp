#include <gtest/gtest.h>

#include "SceneTestFixture.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/scene/LayoutPass.h"

using namespace axle;
using axle::testing::SceneTest;

using LayoutPassTest = SceneTest;

TEST_F(LayoutPassTest, EdgeAnchoredAndPercentPlacedNodesFollowAWiderWindow) {
    // A 2:1 screen with the fixed-height policy shows 1280 points across.
    View* view = View::create("test", Rect(0, 0, 2560, 1280));
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
    engine()->setView(view);
    Size visible = engine()->getVisibleSize();
    ASSERT_EQ(visible, Size(1280, 640));

    Node* root = SceneReader::createNodeWithFile("Layout.csb");
    ASSERT_NE(root, nullptr);
    root->setContentSize(visible);
    find(root, "GameMenuLayer")->setContentSize(visible);
    LayoutPass::apply(root);

    struct Case {
        const char* path;
        Vec2 position;
        Size size;
    };
    const Case cases[] = {
        {"GameMenuLayer/BtnHome", {20, 620}, {80, 80}},    // left and top edges
        {"GameMenuLayer/BtnNext", {1240, 600}, {80, 80}},  // right edge, scale 0.5 counted in the margin
        {"GameMenuLayer/Bar", {0, 10}, {1280, 50}},        // both side edges: stretched
        {"GameMenuLayer/Title", {640, 576}, {}},           // percent position
        {"GameMenuLayer/Box", {0, 0}, {640, 320}},         // percent size
        {"GameMenuLayer/Box/Corner", {630, 0}, {10, 10}},  // follows its resized parent
        {"GameMenuLayer/Free", {300, 300}, {}},            // no rule: left alone
    };
    for (const Case& c : cases) {
        Node* node = find(root, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_NEAR(node->getPositionX(), c.position.x, 1e-3) << c.path;
        EXPECT_NEAR(node->getPositionY(), c.position.y, 1e-3) << c.path;
        if (c.size.width > 0) {
            EXPECT_EQ(node->getContentSize(), c.size) << c.path;
        }
    }
}

TEST_F(LayoutPassTest, AChangedScreenLaysTheSceneOutAgainKeepingWhatMovedSince) {
    View* view = View::create("test", Rect(0, 0, 1136, 640));
    view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
    engine()->setView(view);
    Scene* scene = runScene();
    Node* root = SceneReader::createNodeWithFile("Layout.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    LayoutPass::fillScreen(root);
    LayoutPass::fillScreen(find(root, "GameMenuLayer"), Size(100, 0));
    LayoutPass::apply(root);
    // The game slid the home button down; the next button stays where its rule put it.
    Node* home = find(root, "GameMenuLayer/BtnHome");
    home->setPosition(home->getPosition() + Vec2(0, -30));

    // A 2:1 screen: 1280 points across.
    view->setFrameSize(Size(2560, 1280));
    engine()->stepFrame();
    EXPECT_EQ(scene->getContentSize(), Size(1280, 640));
    EXPECT_EQ(root->getContentSize(), Size(1280, 640));
    EXPECT_EQ(find(root, "GameMenuLayer")->getContentSize(), Size(1180, 640));
    EXPECT_EQ(home->getPosition(), Vec2(20, 590));
    EXPECT_EQ(find(root, "GameMenuLayer/BtnNext")->getPosition(), Vec2(1140, 600));
    EXPECT_EQ(find(root, "GameMenuLayer/Bar")->getContentSize(), Size(1180, 50));
    EXPECT_EQ(find(root, "GameMenuLayer/Box/Corner")->getPosition(), Vec2(580, 0));
    // Only a change of size lays it out again.
    home->setPosition(Vec2(5, 5));
    engine()->stepFrame();
    EXPECT_EQ(home->getPosition(), Vec2(5, 5));
}
