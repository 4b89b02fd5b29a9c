// The player on the real game library and the bundled content.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PlayerRun.h"

using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;

namespace {

// Runs a script against the shipped library and content with a fixed seed, so that a repeated run
// makes the same random choices. Tests that need a damaged copy of the content, their own clock or
// extra options call runScript themselves.
PlayerRun runShippedGame(const PlayerSandbox& sandbox, const std::string& script) {
    // Later options win, so these replace the sandbox's test game and content.
    return sandbox.runScript(script, {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "7"});
}

// A file that cannot be opened gives an empty string and no error, so the caller has to check for
// that.
std::string fixtureScript(const std::string& name) {
    std::ifstream file(std::string(VROOMLY_FIXTURES_DIR) + "/player/" + name);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

// Checks the start twice over: first the order of the logged scenes and screens, then the pixels
// of a screenshot taken half a second after the menu has come.
TEST(ShippedGameTest, StartsIntoTheMenuAndShowsIt) {
    PlayerSandbox sandbox;
    PlayerRun run = runShippedGame(sandbox, "wait-scene MenuScene 5\nwait 0.5\nscreenshot menu.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto scenes = run.ofType("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front()["name"], "MenuScene");
    auto screens = run.ofType("screen");
    // The screen events include StartApp, which comes before the menu and is no scene, so the menu
    // is first among the scenes but second among the screens.
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[0]["name"], "StartApp");
    EXPECT_EQ(screens[1]["name"], "MenuScene");

    SDL_Surface* loaded = IMG_Load(sandbox.path("shots/menu.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on every platform, so the
    // byte indexing below holds whatever format the file was loaded in.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 1136);
    EXPECT_EQ(image->h, 640);
    // A drawn menu has many colours; a blank or single-fill frame has one or two.
    std::set<Uint32> colours;
    // Rows are stepped by pitch and not by width * 4, because SDL may pad the end of a row.
    const auto* pixels = static_cast<const Uint8*>(image->pixels);
    for (int y = 0; y < image->h; y += 8)
        for (int x = 0; x < image->w; x += 8) {
            // Each pixel is copied into one integer so that the set can compare whole colours.
            // With a step of 8 both ways, the 1136x640 frame gives 142 * 80 = 11360 samples.
            Uint32 value = 0;
            std::memcpy(&value, pixels + y * image->pitch + x * 4, 4);
            colours.insert(value);
        }
    // Between the two big hills, above the play button, the meadow shows: no black gap.
    int black = 0;
    // The patch is 70 by 64 pixels, 4480 in all, and each one is looked at. A pixel counts as
    // black when red, green and blue are all below 24, so near-black counts too.
    for (int y = 436; y < 500; ++y)
        for (int x = 530; x < 600; ++x) {
            const Uint8* p = pixels + y * image->pitch + x * 4;
            black += p[0] < 24 && p[1] < 24 && p[2] < 24;
        }
    // The pixels pointer reaches into this surface, so it may be freed only after both loops. The
    // checks below need just the counts.
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_EQ(black, 0);
}

// One bundled demo and what its run must show. The script is a file name in the content's demo
// folder, and the level is the scene the menu opens.
struct Demo {
    const char* name;
    const char* script;
    const char* level;
    const char* balloonsIn;  // the scene the balloons fly in: the level's last scene
    // How often the stars sound must play during the whole run, as an exact number; 0 means that
    // it must not play at all.
    int stars;
};

// Like fixtureScript, but for the scripts that ship with the content; an unreadable file again
// gives an empty string.
std::string readDemo(const char* script) {
    std::ifstream file(std::string(VROOMLY_CONTENT_DIR "/demo/") + script);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Counts the starts of one sound file. Sound events with another action, such as a stop, are
// passed over.
int plays(const PlayerRun& run, const std::string& file) {
    int count = 0;
    for (const auto& e : run.ofType("sound"))
        if (e["action"] == "play" && e["file"] == file) ++count;
    return count;
}

class BundledDemoTest : public ::testing::TestWithParam<Demo> {};

// Plays a whole demo and compares the opening stretch of its log, from the start of the app to the
// end of the balloons, with the sequence built from the parameter row.
TEST_P(BundledDemoTest, PlaysItsLevelFromTheMenuToTheBalloons) {
    const Demo demo = GetParam();
    PlayerSandbox sandbox;
    const std::string script = readDemo(demo.script);
    ASSERT_FALSE(script.empty());
    PlayerRun run = runShippedGame(sandbox, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Screens and analytics events go into one list in the order they were logged, so the
    // comparison also checks how the two kinds interleave.
    std::vector<std::string> trail;
    for (const auto& e : run.events) {
        if (e["type"] == "screen") trail.push_back("screen " + e["name"].get<std::string>());
        // Written as category|action, for example "runScene|TaxiScene".
        if (e["type"] == "event")
            trail.push_back("event " + e["category"].get<std::string>() + "|" + e["action"].get<std::string>());
    }
    // What follows depends on whether the next level is built yet.
    const std::string level = demo.level, balloonsIn = demo.balloonsIn;
    // Taxi gives 8 entries: these five and the three for the balloons. Icecream gives 9, because
    // its balloons fly in IcecreamCarScene, which is entered with a runScene event of its own.
    std::vector<std::string> expected{"screen StartApp", "event runScene|MenuScene", "screen MenuScene",
                                      "screen GameScene", "event runScene|" + level};
    if (balloonsIn != level) expected.push_back("event runScene|" + balloonsIn);
    expected.insert(expected.end(),
                    {"screen BalloonsStart", "event All balloons blasted|" + balloonsIn, "screen BalloonsEnd"});
    // This has to come before the resize, which would otherwise fill up a short trail with empty
    // strings and blur the failure.
    ASSERT_GE(trail.size(), expected.size());
    trail.resize(expected.size());
    EXPECT_EQ(trail, expected);
    // Counted over the whole run, unlike the trail, which is cut off after the balloons.
    EXPECT_EQ(plays(run, "Sounds/stars.wav"), demo.stars);
    // Every picture the level shows is in the content: a missing or unreadable one is an error line.
    for (const auto& e : run.ofType("log"))
        EXPECT_EQ(e["text"].get<std::string>().rfind("picture ", 0), std::string::npos) << e["text"];
}

// The name of each row becomes the last part of the test's name, so it has to be unique and made
// of letters, digits or underscores. For Christmas the level is logged as ChristmasLayer, not as a
// name ending in Scene.
INSTANTIATE_TEST_SUITE_P(
    ShippedGame, BundledDemoTest,
    ::testing::Values(Demo{"Taxi", "taxi.script", "TaxiScene", "TaxiScene", 5},
                      Demo{"Fire", "fire.script", "FireScene", "FireScene", 5},
                      Demo{"Demolition", "demolition.script", "DemolitionScene", "DemolitionScene", 3},
                      Demo{"Icecream", "icecream.script", "IcecreamScene", "IcecreamCarScene", 6},
                      Demo{"Christmas", "christmas.script", "ChristmasLayer", "ChristmasLayer", 0}),
    [](const ::testing::TestParamInfo<Demo>& row) { return std::string(row.param.name); });

// A relative content folder finds every picture, sound and scene file the absolute one does.
TEST(ShippedGameTest, PlaysTheTaxiDemoTheSameFromARelativeContentFolder) {
    // The demo has no screenshot of its own, so one is slipped in right after the first "wait 7.5"
    // line.
    std::string script = readDemo("taxi.script");
    const std::string landed = "wait 7.5\n";
    // Without this check a changed demo would make find return npos, and the insertion point
    // computed from it would be meaningless.
    ASSERT_NE(script.find(landed), std::string::npos);
    script.insert(script.find(landed) + landed.size(), "screenshot landed.png\n");
    const std::string absolute = VROOMLY_CONTENT_DIR;
    // Taken relative to the test's current working directory.
    const std::string relative = std::filesystem::relative(absolute).string();
    ASSERT_FALSE(std::filesystem::path(relative).is_absolute());
    // Index 0 holds the run with the absolute folder, index 1 the one with the relative folder.
    std::vector<std::string> shots;
    std::vector<std::vector<nlohmann::json>> logs;
    for (const std::string& content : {absolute, relative}) {
        SCOPED_TRACE(content);
        PlayerSandbox sandbox;
        // The clock is fixed as well as the seed, because the two logs are compared event by event
        // and a different start time could show in them.
        PlayerRun run = sandbox.runScript(
            script, {"--game", VROOMLY_GAME_LIB, "--content", content, "--seed", "7", "--epoch", "1700000000"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto screens = run.ofType("screen");
        EXPECT_TRUE(
            std::any_of(screens.begin(), screens.end(), [](const auto& e) { return e["name"] == "BalloonsEnd"; }));
        // The full event list is kept, times included, so the runs must agree on when things
        // happen and not only on what happens.
        logs.push_back(run.events);
        shots.push_back(vroomly::testing::slurp(sandbox.path("shots/landed.png")));
        // Two empty files would compare equal, so an empty screenshot has to stop the test here.
        ASSERT_FALSE(shots.back().empty());
    }
    // The files are compared byte for byte. A plain truth check keeps the binary picture data out
    // of the failure message.
    EXPECT_TRUE(shots[0] == shots[1]) << "the relative content folder draws a different frame";
    // Sounds and every file's messages land in the log.
    EXPECT_EQ(logs[0], logs[1]);
}

// The jam factory has no balloons: after the second jar, the last apple gone, "End" sounds and
// the next level opens 1.5 s later.
TEST(ShippedGameTest, TheJamFactoryDemoMakesTwoJarsThenEndsIntoTheNextLevel) {
    PlayerSandbox sandbox;
    const std::string script = readDemo("jam.script");
    ASSERT_FALSE(script.empty());
    PlayerRun run = runShippedGame(sandbox, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A jar is a "wow"; then "End", then the next scene. (Loading a factory's sounds plays and
    // stops each once before its scene enters: those come before or after this stretch.)
    bool entered = false;
    // The loop below goes through three stages: before JamLayer sounds are ignored, then jars are
    // counted until the end sound, then only the first scene that follows is recorded. An end
    // sound at 40.0 s and a scene at 41.5 s would give the expected 1.5 s.
    int jars = 0;
    double endAt = -1, nextAt = -1;
    std::string next;
    for (const auto& e : run.events) {
        if (e["type"] == "scene") {
            if (!entered && e["name"] == "JamLayer") {
                entered = true;
            } else if (endAt >= 0 && next.empty()) {
                // Only the first scene after the end sound is taken; once next is filled, later
                // scenes no longer match the condition.
                next = e["name"];
                nextAt = e["t"];
            }
        }
        // Scene events also leave the loop here, since their type is not "sound". Once endAt is
        // set no sound is looked at, so a later "wow" cannot raise the jar count.
        if (!entered || endAt >= 0 || e["type"] != "sound" || e["action"] != "play") continue;
        if (e["file"] == "JamScene/wow.wav") ++jars;
        if (e["file"] == "JamScene/end.wav") endAt = e["t"];
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(jars, 2);
    // Has to hold before the subtraction below, where a leftover -1 would count as a time.
    ASSERT_GE(endAt, 0) << "no end sound";
    EXPECT_EQ(next, "ChristmasLayer");
    // Accepts a gap from 1.45 to 1.55 s.
    EXPECT_NEAR(nextAt - endAt, 1.5, 0.05);
    for (const auto& e : run.ofType("screen")) EXPECT_NE(e["name"], "BalloonsStart");
}

// The eating scene at the design size (one pixel a point): the first scoop spans
// (140, 295)-(260, 395) with its ice's centre at (200, 345).
TEST(ShippedGameTest, ABiteCutsAHoleThroughTheIceInTheScreenshot) {
    // Compares single pixels of three screenshots: the scene before there is any ice, the
    // decorated scoops, and the same scoops after one bite.
    PlayerSandbox sandbox;
    // Four taps to the right lead to the ice cream level's page. The three taps at the top fill
    // the scoops, the three drags put one decoration on each, and ButtonEatv goes over to eating.
    // The last drag carries the spoon from (1032, 286) to the middle of the first scoop.
    const std::string script = R"(wait-scene MenuScene 5
tap BtnRight
wait 0.5
tap BtnRight
wait 0.5
tap BtnRight
wait 0.5
tap BtnRight
wait 0.5
tap BtnPlay
wait-scene IcecreamCarScene 10
screenshot empty.png
wait 6.2
tap 200,455
tap 454,455
tap 704,455
wait 2
drag cherry 240,380 0.3
drag strawberry 454,345 0.3
drag choco_stick 704,345 0.3
wait 0.5
screenshot decorated.png
tap ButtonEatv
wait 2.5
drag 1032,286 200,345 0.3
wait 1.5
screenshot bitten.png
)";
    PlayerRun run = runShippedGame(sandbox, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Reads one pixel at scene coordinates, loading the screenshot afresh on each call. A failed
    // load is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value, and gives an all-zero colour.
    auto pixelAt = [&](const std::string& shot, int x, int y) {
        SDL_Surface* loaded = IMG_Load(sandbox.path("shots/" + shot).c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (!loaded) return SDL_Color{};
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Scene coordinates count y from the bottom, image rows from the top. In a frame 640
        // pixels high, y = 375 is row 640 - 1 - 375 = 264.
        const Uint8* p = static_cast<const Uint8*>(image->pixels) + (image->h - 1 - y) * image->pitch + x * 4;
        SDL_Color colour{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(image);
        return colour;
    };
    // Alpha is left out: only the visible colour matters.
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // The spoon let go on the scoop's middle (200, 345) takes its bite from the top edge.
    const int biteX = 200, biteY = 375, bandY = 355, iceX = 160, iceY = 320;
    // Before the bite the ice covers the points; after it the bitten one shows what lies behind the scoop.
    EXPECT_FALSE(same(pixelAt("decorated.png", biteX, biteY), pixelAt("empty.png", biteX, biteY)));
    // At (200, 375), 20 points below the scoop's top edge, the hole must show exactly the colour
    // seen before there was any ice.
    EXPECT_TRUE(same(pixelAt("bitten.png", biteX, biteY), pixelAt("empty.png", biteX, biteY)));
    // Round the cut, the darker bitten inside: neither the ice nor what lies behind.
    EXPECT_FALSE(same(pixelAt("bitten.png", biteX, bandY), pixelAt("decorated.png", biteX, bandY)));
    // Together with the line above this rules out both simple outcomes at (200, 355): untouched
    // ice and a clean hole.
    EXPECT_FALSE(same(pixelAt("bitten.png", biteX, bandY), pixelAt("empty.png", biteX, bandY)));
    // The control point (160, 320) lies in the lower left of the scoop, away from the bite, and
    // must not change.
    EXPECT_TRUE(same(pixelAt("bitten.png", iceX, iceY), pixelAt("decorated.png", iceX, iceY)));
    // Shows that the control point really is on ice; if it lay on the background, the check above
    // would pass without saying anything.
    EXPECT_FALSE(same(pixelAt("bitten.png", iceX, iceY), pixelAt("empty.png", iceX, iceY)));
}

// The fixture script carries the whole test. Only the exit code is looked at here, so a step that
// goes wrong has to show there.
TEST(ShippedGameTest, PlayOpensThePageShownAfterADragStopsAPageTurn) {
    PlayerSandbox sandbox;
    std::string script = fixtureScript("StalePage.script");
    ASSERT_FALSE(script.empty());
    PlayerRun run = runShippedGame(sandbox, script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Damages one scene file at a time. A fault in the level or in a layer it uses leaves a working
// menu, while a fault in the menu itself ends the run with exit code 1.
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
        // The damage is done to a copy inside the sandbox, so the shipped content stays as it is
        // and each case starts from whole files.
        std::filesystem::copy(
            VROOMLY_CONTENT_DIR, sandbox.path("content"),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The text stops inside an object, so no JSON parser can accept it.
        sandbox.writeFile(std::string("content/") + c.broken, "{\"root\": ");
        // There is no --content option here, because the run has to use the damaged copy in the
        // sandbox. The final read logs the state of a menu button after the failed attempt to
        // play.
        PlayerRun run = sandbox.runScript("wait-scene MenuScene 5\ntap BtnPlay\nwait 1\nread BtnRight\n",
                                          {"--game", VROOMLY_GAME_LIB, "--seed", "7"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        bool said = false;
        // The whole line must match, not just a part of it.
        for (const auto& e : run.ofType("log")) said = said || e["text"] == c.line;
        EXPECT_TRUE(said);
        // Without a menu there are no scenes and no button to check.
        if (c.exitCode != 0) continue;
        auto scenes = run.ofType("scene");
        // Exactly one scene means that the level was never entered, not even briefly.
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0]["name"], "MenuScene");
        auto reads = run.ofType("read");
        ASSERT_EQ(reads.size(), 1u);
        // The button must be enabled, so the menu can still be used after the failure.
        EXPECT_EQ(reads[0]["enabled"], true);
    }
}

// Physics outlines are a debugging aid: drawn over a level (here the Christmas factory, which
// once asked for them itself) only when the player is asked to.
TEST(ShippedGameTest, PhysicsOutlinesShowOnlyWithTheOption) {
    const std::string script = readDemo("christmas.script");
    // The part of the demo that leads from the menu into the level, without the play that follows.
    const std::string entry = script.substr(0, script.find("wait-scene ChristmasLayer"));
    for (bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "--physics-outlines" : "no option");
        PlayerSandbox sandbox;
        std::vector<std::string> extra = {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "7"};
        if (outlines) extra.push_back("--physics-outlines");
        PlayerRun run =
            sandbox.runScript(entry + "wait-scene ChristmasLayer 5\nwait 1\nscreenshot factory.png\n", extra);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        SDL_Surface* loaded = IMG_Load(sandbox.path("shots/factory.png").c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Counts the pixels of exactly one colour over the whole frame, with no tolerance, so a
        // pixel where the outline is blended with the picture does not count.
        int outlined = 0;
        const auto* pixels = static_cast<const Uint8*>(image->pixels);
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                const Uint8* p = pixels + y * image->pitch + x * 4;
                outlined += p[0] == 80 && p[1] == 255 && p[2] == 120;
            }
        SDL_FreeSurface(image);
        // The run without the option must have no such pixel, which also shows that the level's
        // own pictures do not use the colour. What the other run counts is therefore outline.
        if (outlines)
            EXPECT_GT(outlined, 200);
        else
            EXPECT_EQ(outlined, 0);
    }
}

// A level file holding what the engine cannot carry keeps the level closed and the menu up,
// names the file and the place, and costs little memory.
TEST(ShippedGameTest, ALevelFileTheEngineCannotCarryKeepsTheMenu) {
    // One value to plant in the level file and where the log must say it is. The value is put in
    // as text after the document has been written out, so it arrives exactly as spelled and a huge
    // or deep one is never built as a document here.
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> plant;  // puts "@" where `value` goes
        std::string value;
        std::string place;
    };
    // Opens 100,000 arrays inside one another and closes them all again.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // One "{}" and 999,999 times ",{}" make 1,000,000 empty children in just under 3 MB of text.
    std::string children = "{}";
    for (int i = 1; i < 1000000; ++i) children += ",{}";
    // Makes a plant function that sets the given key on the root's first child. The key is
    // captured as a pointer, which stays valid because string literals are passed.
    auto firstChild = [](const char* key) {
        return [key](nlohmann::ordered_json& doc) { doc["root"]["children"][0][key] = "@"; };
    };
    const Case cases[] = {
        {"1e39", firstChild("position"), "[1e39, 0]", "root.children[0].position[0]"},
        {"-1e39", firstChild("position"), "[0, -1e39]", "root.children[0].position[1]"},
        {"1e308", firstChild("rotation"), "1e308", "root.children[0].rotation"},
        {"root scale 0", [](nlohmann::ordered_json& doc) { doc["root"]["scale"] = "@"; }, "0", "root.scale"},
        {"root scale 1e-30", [](nlohmann::ordered_json& doc) { doc["root"]["scale"] = "@"; }, "1e-30", "root.scale"},
        {"a 100,000-deep ease",
         [](nlohmann::ordered_json& doc) { doc["timeline"]["tracks"][0]["keyframes"][0]["ease"] = "@"; }, deep,
         "timeline.tracks[0].keyframes[0].ease[0]"},
        {"1,000,000 children", [](nlohmann::ordered_json& doc) { doc["root"]["children"].push_back("@"); }, children,
         "root.children["},
    };
    // A run that only opens the menu, on undamaged content, gives the peak memory that the cases
    // are measured against.
    PlayerSandbox clean;
    const std::string script = "wait-scene MenuScene 5\nwait 1\ntap BtnPlay\nwait 2\nread BtnRight\n";
    PlayerRun cleanRun = clean.runScript("wait-scene MenuScene 5\nwait 1\n",
                                         {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "7"});
    ASSERT_EQ(cleanRun.exitCode, 0) << cleanRun.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerSandbox sandbox;
        std::filesystem::copy(
            VROOMLY_CONTENT_DIR, sandbox.path("content"),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string file = "content/res/TaxiScene.json";
        auto doc = nlohmann::ordered_json::parse(vroomly::testing::slurp(sandbox.path(file)));
        c.plant(doc);
        std::string text = doc.dump();
        // The mark is three characters long with its quotes, and they go too: "position":"@"
        // becomes "position":[1e39, 0]. Only the first mark is replaced, so the content must not
        // hold an earlier string "@".
        text.replace(text.find("\"@\""), 3, c.value);
        sandbox.writeFile(file, text);
        PlayerRun run = sandbox.runScript(script, {"--game", VROOMLY_GAME_LIB, "--seed", "7"});
        // The error output is cut to 2000 characters to keep a failure message readable.
        ASSERT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
        bool named = false;
        for (const auto& e : run.ofType("log")) {
            const std::string said = e["text"].get<std::string>();
            // File and place must stand in the same log line. The log names the scene with .csb,
            // although the file on disk ends in .json. For the million children the place stops at
            // the bracket, so any index is accepted.
            named = named || (said.find("\"TaxiScene.csb\"") != std::string::npos &&
                              said.find(": " + c.place) != std::string::npos);
            // No message may quote the planted value at length; the deep one alone is 200,000
            // characters.
            EXPECT_LT(said.size(), 1000u);
        }
        EXPECT_TRUE(named) << "no log line names the file and " << c.place;
        auto scenes = run.ofType("scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back()["name"], "MenuScene");
        // The read is the script's last step, so its event shows that the player was still running
        // the script after the failed level.
        EXPECT_EQ(run.ofType("read").size(), 1u);
        // Both peaks are in KiB, so the failed load may cost less than 100 MiB more than the menu
        // alone.
        EXPECT_LT(run.peakKiB - cleanRun.peakKiB, 100 * 1024) << "peak " << run.peakKiB << " KiB";
    }
}

// A menu that cannot be read stops the start with its reason in the event log as well as on stderr.
TEST(ShippedGameTest, ABrokenMenuFileSaysWhyInTheEventLog) {
    PlayerSandbox sandbox;
    std::filesystem::copy(VROOMLY_CONTENT_DIR, sandbox.path("content"), std::filesystem::copy_options::recursive);
    sandbox.writeFile("content/res/MenuScene.json",
                      vroomly::testing::slurp(sandbox.path("content/res/MenuScene.json")).substr(0, 50));
    PlayerRun run = sandbox.runScript("wait 1\n", {"--game", VROOMLY_GAME_LIB, "--seed", "7"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Each text is looked for in both places: in some log event and in the error output.
    for (const std::string said : {"scene file \"MenuScene.csb\": line 3", "the game failed to launch"}) {
        bool logged = false;
        for (const auto& e : run.ofType("log")) logged |= e["text"].get<std::string>().find(said) != std::string::npos;
        EXPECT_TRUE(logged) << said;
        EXPECT_NE(run.err.find(said), std::string::npos) << said;
    }
}

// Here the fault may come to light while the level is being built or only when it moves on, so the
// test asks for the menu as the last scene and not as the only one.
TEST(ShippedGameTest, ALevelThatCouldNotBeBuiltOrEndedBringsTheMenuBack) {
    struct Case {
        const char* file;     // under content/res
        const char* replace;  // this text in the file gives way to `with`; null truncates the file
        const char* with;
        int page;                       // the level's page in the menu
        float play;                     // seconds played after Play
        std::vector<std::string> said;  // fragments of the log lines that name the fault
    };
    // Most rows play for 2 s. The two with 16 s concern IcecreamCarScene, which follows the
    // level's first scene, so the game has to get that far before it meets the fault.
    const Case cases[] = {
        {"DemolitionScene.json", "\"name\": \"World\"", "\"name\": \"Wold\"", 2, 2, {"\"World\"", "DemolitionScene"}},
        {"FireScene.json", "\"name\": \"World\"", "\"name\": \"Wold\"", 1, 2, {"\"World\"", "FireScene"}},
        {"JamScene.json", "\"name\": \"Raccoon\"", "\"name\": \"Racoon\"", 5, 2, {"\"Raccoon\"", "JamScene"}},
        {"ChristmasScene.json", "FullJarPosition", "FullJarPlace", 6, 2, {"FullJarPosition", "ChristmasScene"}},
        {"JamScene/JamLayer.json", nullptr, nullptr, 5, 2, {"JamScene/JamLayer"}},
        {"ChristmasScene/ChristmasLayer.json", nullptr, nullptr, 6, 2, {"ChristmasScene/ChristmasLayer"}},
        {"ChristmasScene/PrizeBox.json", nullptr, nullptr, 6, 2, {"ChristmasScene/PrizeBox"}},
        {"Baloons/Balloon.json", nullptr, nullptr, 0, 2, {"Baloons/Balloon"}},
        {"DemolitionScene/brick_red.png", nullptr, nullptr, 2, 2, {"DemolitionScene/brick_red.png", "\"body\""}},
        {"DemolitionScene/Digger.json", "\"name\": \"diggerarm2\"", "\"name\": \"arm\"", 2, 2, {"\"diggerarm2\""}},
        {"IcecreamScene/IcecreamCar.json",
         "\"name\": \"Rollet\"",
         "\"name\": \"Shutter\"",
         4,
         2,
         {"\"IcecreamCar/Rollet\"", "IcecreamScene"}},
        {"IcecreamCarScene.json", nullptr, nullptr, 4, 16, {"IcecreamCarScene"}},
        {"GameMenuLayer/arrow.json", nullptr, nullptr, 4, 16, {"GameMenuLayer/arrow", "IcecreamCarScene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlayerSandbox sandbox;
        std::filesystem::copy(
            VROOMLY_CONTENT_DIR, sandbox.path("content"),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string file = std::string("content/res/") + c.file;
        std::string text = vroomly::testing::slurp(sandbox.path(file));
        if (c.replace) {
            // A name that is no longer in the file stops the test here; otherwise the case would
            // run on undamaged content.
            const std::size_t at = text.find(c.replace);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, std::string(c.replace).size(), c.with);
        } else {
            // Keeps the first 16 bytes, which leaves neither a JSON scene nor a PNG picture
            // complete.
            text.resize(16);
        }
        sandbox.writeFile(file, text);
        std::string script = "wait-scene MenuScene 5\n";
        // One tap for each page, so page 4 gives four taps and page 0, the taxi level, none.
        for (int i = 0; i < c.page; ++i) script += "wait 1\ntap BtnRight\n";
        // std::to_string writes a float with six decimals, so 2 becomes "wait 2.000000".
        script += "wait 1\ntap BtnPlay\nwait " + std::to_string(c.play) + "\nread BtnRight\n";
        PlayerRun run = sandbox.runScript(script, {"--game", VROOMLY_GAME_LIB, "--seed", "7"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The fragments are looked for one by one and may stand in different log lines.
        for (const std::string& fragment : c.said) {
            bool said = false;
            for (const auto& e : run.ofType("log"))
                said = said || e["text"].get<std::string>().find(fragment) != std::string::npos;
            EXPECT_TRUE(said) << fragment;
        }
        auto scenes = run.ofType("scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back()["name"], "MenuScene");
        EXPECT_EQ(run.ofType("read").size(), 1u);
    }
}

// Plays three whole demos with sound switched off and allows no play action in the log, for
// effects or for music. Other actions may still appear.
TEST(ShippedGameTest, WithSoundOffNothingStartsOnTheDeviceNotEvenForAFrame) {
    // The factories load their effects on entry; every scene entry asks for the menu music.
    for (const char* demo : {"jam.script", "demolition.script", "icecream.script"}) {
        SCOPED_TRACE(demo);
        PlayerSandbox sandbox;
        // Has to be written before the run, so that the setting is in place from the first scene
        // on.
        sandbox.writeFile("settings.json", "{\"isSoundDisabled\": true}\n");
        const std::string script = readDemo(demo);
        ASSERT_FALSE(script.empty());
        PlayerRun run = runShippedGame(sandbox, script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // More than one scene shows that the demo got past the menu, so the silence is not that of
        // a game that never played.
        EXPECT_GT(run.ofType("scene").size(), 1u);
        for (const char* type : {"sound", "music"})
            for (const auto& e : run.ofType(type)) EXPECT_NE(e["action"], "play") << e.dump();
    }
}

TEST(ShippedGameTest, AdsKeepTheirPaceAtAnyClock) {
    // Home and back into the taxi level about once a second for three minutes of game time.
    std::string script = "wait-scene MenuScene 5\ntap BtnPlay\nwait-scene TaxiScene 5\n";
    // Each round waits a full second, so 180 rounds cover at least the three minutes.
    for (int i = 0; i < 180; ++i)
        script += "wait 1\ntap BtnHome\nwait-scene MenuScene 5\ntap BtnPlay\nwait-scene TaxiScene 5\n";
    // Past the signed and the unsigned 32-bit ends, and near the end of the year 9999.
    for (const char* epoch : {"2147483600", "2200000000", "4200000000", "4294967290", "253402300000"}) {
        SCOPED_TRACE(epoch);
        PlayerSandbox sandbox;
        PlayerRun run = sandbox.runScript(
            script, {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "7", "--epoch", epoch});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Each ad shown stores its clock second, as 32 bits; start-up stores the head start at 0 s.
        const auto start = static_cast<std::uint32_t>(std::stoull(epoch));
        // Clock values are kept as unsigned 32-bit numbers, so differences stay right across the
        // wrap. Starting at 4294967290, an ad 31 s later is stored as 25, and 25 - 4294967290 is
        // again 31.
        std::vector<std::uint32_t> ads;
        double first = 0;
        for (const auto& e : run.ofType("setting")) {
            // The value stored at time 0 is the start-up one and belongs to no ad.
            if (e["key"] != "timeFromLastAds" || e["t"].get<double>() == 0) continue;
            if (ads.empty()) first = e["t"].get<double>();
            // Read as 64 bits and then cut to 32, so 2200000000 and its signed form -2094967296
            // give the same number.
            ads.push_back(static_cast<std::uint32_t>(e["value"].get<std::int64_t>()));
        }
        // Two ads are the least that give a gap to measure, and the first must exist before it is
        // read below.
        ASSERT_GE(ads.size(), 2u);
        // The first on the first trip home once the clock is 31 s past launch (trips come about a second apart).
        EXPECT_GE(ads[0] - start, 31u);
        EXPECT_LE(ads[0] - start, 32u);
        // The same moment in game time, which does not depend on the chosen clock.
        EXPECT_GT(first, 30.0);
        EXPECT_LE(first, 32.1);
        for (std::size_t i = 1; i < ads.size(); ++i) {
            // Ads come a little over a minute apart: each waits for the first trip home after its
            // time is up, and trips are about a second apart. With the first at 31 or 32 s, the
            // second falls between 92 and 95 s.
            EXPECT_GE(ads[i] - ads[i - 1], 61u) << i;
            EXPECT_LE(ads[i] - ads[i - 1], 63u) << i;
        }
    }
}
