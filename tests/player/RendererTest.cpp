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
    void draw(axle::Scene* scene, std::uint64_t times) {
        for (std::uint64_t i = 0; i < times; ++i) renderer->draw(scene);
    }

    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, PicturesOnlyTheSceneBeforeDrewAreLetGoOnceTheNextOneHasSettled) {
    axle::RefPtr<axle::Scene> level(sceneShowing({"Pictures/dot.png", "Particles/smoke.png"}));
    axle::RefPtr<axle::Scene> next(sceneShowing({"Pictures/dot.png"}));
    draw(level.get(), 3);
    EXPECT_EQ(renderer->loadedPictures(), 2u);

    draw(next.get(), Renderer::kSettleDraws);
    EXPECT_EQ(renderer->loadedPictures(), 2u) << "let go too early: the scene has just come";
    draw(next.get(), 1);
    EXPECT_EQ(renderer->loadedPictures(), 1u) << "the smoke only the level before drew stays loaded";

    // Coming back loads it again.
    draw(level.get(), 1);
    EXPECT_EQ(renderer->loadedPictures(), 2u);
}

}  // namespace
