/*
 * Checks when the player's renderer keeps, releases and reports pictures, and that its physics
 * outlines leave the game's own state alone. For each test the fixture starts the engine, points
 * the file system at the fixture scenes and builds a renderer on a 320x180 offscreen canvas. A
 * test then builds a scene, steps engine frames and draws once, because settling is measured in
 * frames. Results are read back from the renderer's picture count, the captured log lines and the
 * global draw epoch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "OffscreenCanvas.h"
#include "Renderer.h"
#include "TempDir.h"
#include "axle/core/Scene.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/Sprite.h"

using namespace vroomly::player;

namespace {

const std::string kScenes = std::string(VROOMLY_FIXTURES_DIR) + "/scenes";

class RendererTest : public axle::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        axle::FileSystem::getInstance()->setResourceRoot(kScenes);
        axle::FileSystem::getInstance()->setSearchPaths({});
        std::string error;
        canvas = OffscreenCanvas::create(320, 180, error);
        ASSERT_TRUE(canvas) << error;
        renderer = std::make_unique<Renderer>(canvas->getRenderer(),
                                              [](const std::string& path) { return kScenes + "/" + path; });
    }
    void TearDown() override {
        // The renderer was built from the canvas's own renderer, so it has to go first. If SetUp
        // stopped early both pointers are null, which reset accepts.
        renderer.reset();
        canvas.reset();
        // The file system is a singleton, so a root set here would outlive the test.
        axle::FileSystem::getInstance()->setResourceRoot("");
        EngineTest::TearDown();
    }

    static axle::Scene* sceneShowing(std::initializer_list<const char*> pictures) {
        axle::Scene* scene = axle::Scene::create();
        for (const char* picture : pictures) scene->addChild(axle::Sprite::create(picture));
        return scene;
    }
    // Steps `frames` engine frames, then draws.
    void drawAfter(int frames, axle::Scene* scene) {
        stepFrames(frames);
        renderer->draw(scene);
    }

    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, PicturesOnlyTheSceneBeforeDrewAreLetGoOnceTheNextOneHasSettled) {
    axle::RefPtr<axle::Scene> level(sceneShowing({"Pictures/dot.png", "Particles/smoke.png"}));
    axle::RefPtr<axle::Scene> next(sceneShowing({"Pictures/dot.png"}));
    constexpr int kSettle = static_cast<int>(Renderer::kSettleFrames);
    drawAfter(1, level.get());
    drawAfter(1, level.get());
    EXPECT_EQ(renderer->loadedPictures(), 2u);

    drawAfter(1, next.get());
    // The first draw of the new scene starts the count. After kSettle - 1 more frames both
    // pictures must still be held; one frame later only the dot, which both scenes use, may
    // remain.
    drawAfter(kSettle - 1, next.get());
    EXPECT_EQ(renderer->loadedPictures(), 2u) << "let go too early: the scene has just come";
    drawAfter(1, next.get());
    EXPECT_EQ(renderer->loadedPictures(), 1u) << "the smoke only the level before drew stays loaded";

    // Coming back loads it again.
    drawAfter(1, level.get());
    EXPECT_EQ(renderer->loadedPictures(), 2u);
}

TEST_F(RendererTest, APictureThatCannotBeDrawnIsNamedOnceWithItsNode) {
    axle::testing::TempDir dir;
    // A whole header, then no pixels; and a header claiming more than any picture may have.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The header bytes contain zeros, so each string is built with an explicit length; without it
    // the text would end at the first zero.
    dir.write("cut.png", png + std::string("\0\0\0\x40\0\0\0\x20\x08\x06\0\0\0", 13) + "garbage");
    dir.write("huge.png", png + std::string("\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 13));
    axle::FileSystem::getInstance()->setResourceRoot(dir.path().string());
    // The fixture's resolver puts kScenes in front of a path. This one returns it unchanged, so
    // the pictures are looked for in the temporary folder.
    renderer = std::make_unique<Renderer>(canvas->getRenderer(), [](const std::string& path) { return path; });
    axle::RefPtr<axle::Scene> scene(axle::Scene::create());
    for (const char* name : {"cut", "huge"}) {
        axle::Sprite* sprite = axle::Sprite::create(std::string(name) + ".png");
        sprite->setName(std::string("Shown ") + name);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
    }
    // Drawn twice, because a message repeated on every draw would then be counted twice below.
    drawAfter(1, scene.get());
    drawAfter(1, scene.get());
    int cut = 0, huge = 0;
    for (const axle::LogLine& line : logLines()) {
        if (line.text.rfind("picture corrupt: " + dir.file("cut.png") + " (", 0) == 0 &&
            line.text.find("(wanted by node \"Shown cut\")") != std::string::npos)
            ++cut;
        if (line.text.find("huge.png") != std::string::npos) {
            ++huge;
            EXPECT_EQ(line.text, "picture too large: huge.png (60000x60000, at most 4096x4096)");
        }
    }
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(huge, 1);
}

// Outlines drawn for the option read the world with their own mask: drawing changes nothing
// the game set, and so moves no draw epoch.
TEST_F(RendererTest, OutlinesLeaveTheWorldsMaskAndTheEpochAlone) {
    axle::RefPtr<axle::Scene> scene(sceneShowing({"Pictures/dot.png"}));
    axle::PhysicsWorld* world = axle::PhysicsWorld::attachTo(scene.get());
    renderer->setPhysicsOutlines(true);
    stepFrames(1);
    // Read after the frame step, so that only the draw lies between the two readings.
    const std::uint64_t epoch = axle::Node::getDrawEpoch();
    renderer->draw(scene.get());
    EXPECT_EQ(world->getDebugDrawMask(), axle::PhysicsWorld::kDebugDrawNone);
    EXPECT_EQ(axle::Node::getDrawEpoch(), epoch);
    // The counter-check: a mask set by the game does move the epoch, so the equality above is not
    // just an epoch that stands still.
    world->setDebugDrawMask(axle::PhysicsWorld::kDebugDrawShapes);
    EXPECT_NE(axle::Node::getDrawEpoch(), epoch) << "the game's own outlines change the picture";
}

}  // namespace
