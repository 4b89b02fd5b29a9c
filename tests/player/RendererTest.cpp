/*
 * Checks how long Renderer keeps pictures loaded after the scene has changed, drawing onto an
 * off-screen canvas. The fixture points both the engine's file system and the renderer's path
 * lookup at the same fixtures folder, so a sprite's name leads to the same file in each. drawAfter
 * steps the engine before it draws, and the test reads the count of loaded pictures between such
 * steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "OffscreenCanvas.h"
#include "Renderer.h"
#include "axle/core/Scene.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/Sprite.h"

using namespace vroomly::player;

namespace {

const std::string kScenes = std::string(VROOMLY_FIXTURES_DIR) + "/scenes";

class RendererTest : public axle::testing::EngineTest {
protected:
    void SetUp() override {
        // The base class sets up first and tears down last, so the work here falls within its
        // span.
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
        // The renderer was built on the canvas's own renderer, so it has to go before the canvas.
        renderer.reset();
        canvas.reset();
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
    // Both scenes show the dot and only level shows the smoke, so the count should go from 2 to 1.
    // The RefPtrs hold both scenes to the end, where level is drawn again.
    axle::RefPtr<axle::Scene> level(sceneShowing({"Pictures/dot.png", "Particles/smoke.png"}));
    axle::RefPtr<axle::Scene> next(sceneShowing({"Pictures/dot.png"}));
    constexpr int kSettle = static_cast<int>(Renderer::kSettleFrames);
    drawAfter(1, level.get());
    drawAfter(1, level.get());
    EXPECT_EQ(renderer->loadedPictures(), 2u);

    // This draw is the first of the new scene. After kSettle - 1 more frames both pictures must
    // still be loaded, and one frame later, kSettle after the first draw, the smoke must be gone.
    drawAfter(1, next.get());
    drawAfter(kSettle - 1, next.get());
    EXPECT_EQ(renderer->loadedPictures(), 2u) << "let go too early: the scene has just come";
    drawAfter(1, next.get());
    EXPECT_EQ(renderer->loadedPictures(), 1u) << "the smoke only the level before drew stays loaded";

    // Coming back loads it again.
    drawAfter(1, level.get());
    EXPECT_EQ(renderer->loadedPictures(), 2u);
}

}  // namespace
