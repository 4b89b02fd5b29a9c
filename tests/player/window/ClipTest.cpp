/*
 * Draws one clipped scene twice, through a CPU canvas and through an accelerated SDL renderer, and
 * compares the two pictures pixel by pixel. The parameter picks the stencil's shape, inversion and
 * alpha threshold, while the scene, content and comparison stay the same for each case. The CPU
 * picture is taken first and kept in memory; the test is then skipped where no video or
 * accelerated renderer can be had.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "OffscreenCanvas.h"
#include "Renderer.h"
#include "TempDir.h"
#include "axle/core/Scene.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/Sprite.h"

using namespace vroomly::player;

namespace {

// A GPU renderer masks by blending and a software one on the CPU: what either draws through a
// stencil (pictures over an alpha threshold, a colour rectangle, inverted or not) is the same.
struct Stencil {
    const char* name;
    bool picture;
    bool inverted;
    float threshold;
};

class RendererClipTest : public axle::testing::EngineTest, public ::testing::WithParamInterface<Stencil> {};

TEST_P(RendererClipTest, MasksTheSamePixelsOnTheGpuAsOnTheCpu) {
    constexpr int kW = 320, kH = 180;
    axle::testing::TempDir dir;
    // A disc whose alpha falls off towards its rim.
    SDL_Surface* disc = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(disc, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Pixel centres run from 0 to 63, so 31.5 is the middle. Pixel (31, 31) gets r = 0.022
            // and alpha 249; a corner gets r = 1.39, and the clamp turns its negative 1 - r into
            // alpha 0.
            double r = std::hypot(x - 31.5, y - 31.5) / 32;
            auto alpha = static_cast<Uint32>(std::lround(std::clamp(1 - r, 0.0, 1.0) * 255));
            // The pitch is in bytes, so dividing by 4 gives the row's offset in pixels.
            static_cast<Uint32*>(disc->pixels)[y * disc->pitch / 4 + x] = (alpha << 24) | 0x2040C0;
        }
    ASSERT_EQ(IMG_SavePNG(disc, dir.file("disc.png").c_str()), 0);
    SDL_FreeSurface(disc);
    // Must come before the sprites are created, as they name the picture only by its file name.
    axle::FileSystem::getInstance()->setResourceRoot(dir.path().string());
    axle::FileSystem::getInstance()->setSearchPaths({});
    const Stencil& stencil = GetParam();
    axle::RefPtr<axle::Scene> scene(axle::Scene::create());
    scene->addChild(axle::ColorLayer::create(axle::Color4B(20, 120, 40, 255)));
    axle::Node* shape = nullptr;
    if (stencil.picture) {
        shape = axle::Node::create();
        // The centres are 60 apart and each disc is about 198 wide, so the soft edges overlap
        // inside the stencil.
        for (float x : {380.0f, 440.0f}) {
            axle::Sprite* bite = axle::Sprite::create("disc.png");
            bite->setPosition(x, 320);
            bite->setScale(3.1f);
            shape->addChild(bite);
        }
    } else {
        shape = axle::ColorLayer::create(axle::Color4B(0, 0, 0, 255));
        shape->setContentSize(axle::Size(301.3f, 171.7f));
        shape->setPosition(300.4f, 250.6f);
    }
    axle::ClippingNode* clip = axle::ClippingNode::create(shape);
    clip->setInverted(stencil.inverted);
    clip->setAlphaThreshold(stencil.threshold);
    auto* content = axle::ColorLayer::create(axle::Color4B(230, 60, 30, 200));
    content->setContentSize(axle::Size(500, 300));
    content->setPosition(200, 180);
    clip->addChild(content);
    scene->addChild(clip);

    auto pixels = [&](SDL_Renderer* sdl) {
        // Built anew for each SDL renderer and gone when the lambda returns, so before the GPU
        // renderer is destroyed below.
        Renderer drawing(sdl, [&](const std::string& path) { return dir.file(path); });
        stepFrames(1);
        drawing.draw(scene.get());
        std::vector<Uint32> out(static_cast<std::size_t>(kW * kH));
        EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4), 0);
        return out;
    };
    std::string error;
    std::unique_ptr<OffscreenCanvas> canvas = OffscreenCanvas::create(kW, kH, error);
    ASSERT_TRUE(canvas) << error;
    const std::vector<Uint32> cpu = pixels(canvas->getRenderer());

    // SDL reads the driver hint when video starts, so it has to be set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("clip", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    SDL_Renderer* gpu = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!gpu) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no GPU renderer: " << SDL_GetError();
    }
    const std::vector<Uint32> onGpu = pixels(gpu);
    SDL_DestroyRenderer(gpu);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // Edges are rasterised a little differently: count only pixels that are plainly apart.
    int apart = 0, red = 0;
    for (std::size_t i = 0; i < cpu.size(); ++i) {
        int most = 0;
        // In ARGB8888 these shifts pick blue, green and red; alpha is not compared.
        for (int bits : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>((cpu[i] >> bits) & 0xFF) -
                                           static_cast<int>((onGpu[i] >> bits) & 0xFF)));
        apart += most > 40;
        // Content over the green layer blends to a red of about 185, while the bare layer has 20.
        red += ((cpu[i] >> 16) & 0xFF) > 150;
    }
    // Two blank or two unclipped pictures would also agree, so these bounds on the CPU picture
    // rule both out.
    EXPECT_GT(red, 500) << "the clipped content shows";
    EXPECT_LT(red, kW * kH - 500) << "and is clipped";
    EXPECT_LT(apart, 120) << stencil.name;
    axle::FileSystem::getInstance()->setResourceRoot("");
}

INSTANTIATE_TEST_SUITE_P(Stencils, RendererClipTest,
                         ::testing::Values(Stencil{"pictures inverted", true, true, 0.05f},
                                           Stencil{"pictures", true, false, 0.5f},
                                           Stencil{"a rectangle inverted", false, true, 1.0f},
                                           Stencil{"a rectangle", false, false, 1.0f}),
                         [](const auto& param) {
                             // Test names may not contain spaces: "pictures inverted" becomes
                             // "pictures_inverted".
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
