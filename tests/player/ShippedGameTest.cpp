// The player on the real game library and the bundled content.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string fixtureScript(const std::string& name) {
    std::ifstream file(std::string(VROOMLY_FIXTURES_DIR) + "/player/" + name);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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

TEST(ShippedGameTest, TheBundledDemoPlaysTheTaxiLevelToTheBalloons) {
    PlayerSandbox sandbox;
    std::ifstream file(VROOMLY_CONTENT_DIR "/demo/taxi.script");
    std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    PlayerRun run = runShippedGame(sandbox, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> trail;
    for (const auto& e : run.events) {
        if (e["type"] == "screen") trail.push_back("screen " + e["name"].get<std::string>());
        if (e["type"] == "event")
            trail.push_back("event " + e["category"].get<std::string>() + "|" + e["action"].get<std::string>());
    }
    EXPECT_EQ(trail, (std::vector<std::string>{"screen StartApp", "event runScene|MenuScene", "screen MenuScene",
                                               "screen GameScene", "event runScene|TaxiScene", "screen BalloonsStart",
                                               "event All balloons blasted|TaxiScene", "screen BalloonsEnd"}));
    int loaded = 0;
    for (const auto& e : run.ofType("sound"))
        if (e["action"] == "play" && e["file"] == "TaxiScene/hedgehogOut.wav") ++loaded;
    EXPECT_EQ(loaded, 5);
}

TEST(ShippedGameTest, PlayOpensThePageShownAfterADragStopsAPageTurn) {
    PlayerSandbox sandbox;
    std::string script = fixtureScript("StalePage.script");
    ASSERT_FALSE(script.empty());
    PlayerRun run = runShippedGame(sandbox, script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(ShippedGameTest, ABrokenLevelKeepsTheMenuAndABrokenMenuFailsTheStart) {
    struct Case {
        const char* broken;
        int exitCode;
        const char* line;
    };
    const Case cases[] = {
        {"res/TaxiScene.json", 0, "Level TaxiScene could not be loaded; the menu stays"},
        {"res/Shared/GameMenuLayer.json", 0, "Level TaxiScene could not be loaded; the menu stays"},
        {"res/MenuScene.json", 1, "The menu could not be loaded; the game cannot start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        PlayerSandbox sandbox;
        std::filesystem::copy(
            VROOMLY_CONTENT_DIR, sandbox.path("content"),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        sandbox.writeFile(std::string("content/") + c.broken, "{\"root\": ");
        PlayerRun run = sandbox.runScript("wait-scene MenuScene 5\ntap BtnPlay\nwait 1\nread BtnRight\n",
                                          {"--game", VROOMLY_GAME_LIB, "--seed", "7"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        bool said = false;
        for (const auto& e : run.ofType("log")) said = said || e["text"] == c.line;
        EXPECT_TRUE(said);
        if (c.exitCode != 0) continue;
        auto scenes = run.ofType("scene");
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0]["name"], "MenuScene");
        auto reads = run.ofType("read");
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0]["enabled"], true);
    }
}
