/*
 * Checks how sprites share textures by picture path, what size a sprite has when its picture is
 * missing, and how a clipping node's stencil follows its node on and off the stage.
 */
#include <gtest/gtest.h>

#include "SceneTestFixture.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/TextureCache.h"

using namespace axle;
using axle::testing::SceneTest;

using SpriteTest = SceneTest;

TEST_F(SpriteTest, SpritesOfOnePictureShareItsTextureAndSize) {
    Sprite* first = Sprite::create("Pictures/dot.png");
    Sprite* second = Sprite::create("Pictures/dot.png");
    Sprite* copy = Sprite::createWithTexture(first->getTexture());
    EXPECT_EQ(first->getContentSize(), Size(4, 2));
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(copy->getTexture(), first->getTexture());
    EXPECT_EQ(copy->getContentSize(), Size(4, 2));
}

// A missing picture gives a warning and a texture of size 0 by 0, not a null sprite. A size
// declared later belongs to the texture, so a sprite made from it afterwards starts at 30 by 20.
TEST_F(SpriteTest, MissingPictureWarnsAndTakesTheSizeTheFileDeclares) {
    Sprite* missing = Sprite::create("Pictures/nowhere.png");
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logged("picture not found: Pictures/nowhere.png"));
    missing->getTexture()->declareSize(Size(30, 20));
    missing->getTexture()->declareSize(Size(99, 99));  // the first declaration stands
    EXPECT_EQ(Sprite::createWithTexture(missing->getTexture())->getContentSize(), Size(30, 20));
}

TEST_F(SpriteTest, ClippingStencilIsHeldApartAndEntersTheStageWithItsNode) {
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(100, 0);
    Sprite* ice = Sprite::create();
    ice->setContentSize(Size(50, 50));
    clip->addChild(ice);
    EXPECT_EQ(clip->getChildrenCount(), 1u);
    // The stencil has no parent, so the clipping node itself must pass on entering and leaving the
    // stage.
    EXPECT_EQ(stencil->getParent(), nullptr);

    runScene()->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_FALSE(clip->showsPoint(Vec2(110, 10)));  // an empty stencil shows nothing...
    clip->setInverted(true);
    EXPECT_TRUE(clip->showsPoint(Vec2(110, 10)));  // ...or, inverted, everything

    Sprite* bite = Sprite::create();
    bite->setContentSize(Size(20, 20));
    bite->setPosition(0, 0);
    stencil->addChild(bite);
    EXPECT_FALSE(clip->showsPoint(Vec2(110, 10)));  // in clip space: the stencil moves with its node
    // With the node at (100, 0), this point is (30, 30) in clip space, beyond the 20 by 20 bite,
    // while (110, 10) is (10, 10) and is cut out.
    EXPECT_TRUE(clip->showsPoint(Vec2(130, 30)));

    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}
