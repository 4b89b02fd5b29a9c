// The player on the real game library and the bundled content.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PlayerRun.h"

using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;

namespace {

PlayerRun runShippedGame(const PlayerSandbox& sandbox, const std::string& script) {
    // Later options win, so these replace the sandbox's test game and content.
    return sandbox.runScript(script, {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "7"});
}

}  // namespace

TEST(ShippedGameTest, StartsIntoTheMenuAndShowsIt) {
    PlayerSandbox sandbox;
    PlayerRun run = runShippedGame(sandbox, "wait-scene MenuScene 5\nwait 0.5\nscreenshot menu.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto scenes = run.ofType("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front()["name"], "MenuScene");
    auto screens = run.ofType("screen");
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[0]["name"], "StartApp");
    EXPECT_EQ(screens[1]["name"], "MenuScene");

    SDL_Surface* loaded = IMG_Load(sandbox.path("shots/menu.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 1136);
    EXPECT_EQ(image->h, 640);
    // A drawn menu has many colours; a blank or single-fill frame has one or two.
    std::set<Uint32> colours;
    const auto* pixels = static_cast<const Uint8*>(image->pixels);
    for (int y = 0; y < image->h; y += 8)
        for (int x = 0; x < image->w; x += 8) {
            Uint32 value = 0;
            std::memcpy(&value, pixels + y * image->pitch + x * 4, 4);
            colours.insert(value);
        }
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 50u);
}
