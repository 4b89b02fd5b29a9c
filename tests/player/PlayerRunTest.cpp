#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "PlayerRun.h"

using nlohmann::json;
using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;

namespace {

json readOf(const PlayerRun& run, std::size_t index) {
    auto reads = run.ofType("read");
    return index < reads.size() ? reads[index] : json();
}

SDL_Color pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Color c{};
    Uint32 value = 0;
    std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST(PlayerRunTest, ReplaysAScriptIntoTheEventLog) {
    PlayerSandbox sandbox;
    PlayerRun run = sandbox.runScript(
        "read Buttons/Button[2]\n"
        "tap Buttons/Button[2]\n"
        "tap Buttons/Button\n"
        "down 3 Pad\n"
        "move 3 Pad+10,0\n"
        "up 3 Pad+10,0\n"
        "read Empty\n"
        "background\n"
        "tap Next      # the app is away: nothing happens\n"
        "wait 1\n"
        "foreground\n"
        "tap Next\n"
        "wait-scene SecondScene 1\n"
        "read Background\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events[0], json::parse(R"({"t":0.0,"type":"screen","name":"TestStart"})"));
    auto scenes = run.ofType("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "TestScene");
    EXPECT_EQ(scenes[1]["name"], "SecondScene");

    EXPECT_EQ(readOf(run, 0), json::parse(R"({"t":0.0,"type":"read","target":"Buttons/Button[2]","name":"Button",
        "visible":true,"text":null,"enabled":null,"selected":null,"opacity":255,"scale":[1.0,1.0],"rotation":0.0,
        "x":860.0,"y":310.0})"));
    json empty = readOf(run, 1);
    EXPECT_EQ(empty["opacity"], 128);
    EXPECT_EQ(empty["scale"], json::parse("[0.5,2.0]"));
    EXPECT_EQ(empty["rotation"], 30.0);
    EXPECT_EQ(empty["x"], 60.0);
    EXPECT_EQ(empty["y"], 70.0);
    EXPECT_EQ(readOf(run, 2)["x"], 568.0);

    std::vector<std::string> lines = run.testLines();
    ASSERT_GE(lines.size(), 1u);
    lines.erase(lines.begin());  // the random number
    EXPECT_EQ(lines,
              (std::vector<std::string>{"tapped Button 2", "tapped Button 0", "pad began 3 200,505",
                                        "pad moved 3 210,505", "pad ended 3 210,505", "background", "foreground"}));
    auto sounds = run.ofType("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1]["action"], "play");
    EXPECT_EQ(sounds[1]["file"], "sounds/tap.wav");
    EXPECT_EQ(sounds[1]["id"], 2);
    auto music = run.ofType("music");
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1]["action"], "play");
    EXPECT_EQ(music[1]["file"], "music/theme.mp3");
    EXPECT_EQ(music[1]["volume"], 0.5);
    auto settings = run.ofType("setting");
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[1]["key"], "lastButton");
    EXPECT_EQ(settings[1]["value"], 0);
    // Tapping Next while in the background did nothing: one address, opened once.
    auto urls = run.ofType("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://example.org/next");

    // A tap is two frames: down, then up. Time goes on in the background.
    auto timeOf = [&](const std::string& text) {
        for (const json& e : run.ofType("log"))
            if (e["text"] == text) return e["t"].get<double>();
        return -1.0;
    };
    EXPECT_EQ(timeOf("tapped Button 2"), 0.017);
    EXPECT_NEAR(timeOf("foreground") - timeOf("background"), 62.0 / 60, 0.002);
}

TEST(PlayerRunTest, StampsEveryLineWithThreeDecimals) {
    PlayerSandbox sandbox;
    ASSERT_EQ(sandbox.runScript("wait 0.5\ntap Next\nwait 0.1\n").exitCode, 0);
    std::ifstream in(sandbox.path("events.jsonl"));
    std::string line;
    double last = 0;
    int count = 0;
    const std::regex stamp(R"(^\{"t":[0-9]+\.[0-9]{3},"type":")");
    while (std::getline(in, line)) {
        ++count;
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
        double t = json::parse(line)["t"];
        EXPECT_GE(t, last) << line;
        last = t;
    }
    EXPECT_GT(count, 3);
}

TEST(PlayerRunTest, ExitsWithTheDocumentedCodes) {
    struct Case {
        std::string script;
        int code;
        std::string message;  // part of stderr
    };
    const Case cases[] = {
        {"wait 1\nfly away\n", 2, "input.script:2:"},
        {"wait 0.1\n\ntap Nowhere\n", 3, "input.script:3: no node matches 'Nowhere'"},
        {"drag Next Buttons/Button[7] 1\n", 3, "input.script:1:"},
        {"wait-scene Elsewhere 0.5\n", 3, "input.script:1: scene 'Elsewhere'"},
        {"wait 0.1\ntap Next\nwait-scene SecondScene\n", 0, ""},
    };
    for (const Case& c : cases) {
        PlayerSandbox sandbox;
        PlayerRun run = sandbox.runScript(c.script);
        EXPECT_EQ(run.exitCode, c.code) << c.script << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.err;
        // A malformed line stops the run before anything happens.
        if (c.code == 2) {
            EXPECT_TRUE(run.events.empty());
        }
    }
}

TEST(PlayerRunTest, RejectsBadOptionsAndFiles) {
    PlayerSandbox sandbox;
    const std::vector<std::string> bad[] = {
        {"--headless", "--size", "0x640"},
        {"--headless", "--lang", "fr"},
        {"--headless", "--seed", "-3"},
        {"--headless", "--wobble"},
        {"--headless", "--script"},
        {"--headless", "--script", sandbox.path("missing.script")},
        {"--headless", "--content", sandbox.path("no-such-folder")},
        {"--headless", "--events", sandbox.path("no-such-folder/events.jsonl")},
        {"--script", sandbox.path("missing.script")},  // scripts are for headless runs
    };
    for (const auto& args : bad) {
        PlayerRun run = sandbox.run(args);
        EXPECT_EQ(run.exitCode, 2) << args.back() << run.err;
        EXPECT_NE(run.err.find("vroomly: "), std::string::npos) << run.err;
    }
    PlayerRun help = sandbox.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(PlayerRunTest, KeepsTheEventLogOnStdoutClean) {
    PlayerSandbox sandbox;
    sandbox.writeFile("input.script", "tap Buttons/Button\n");
    PlayerRun run = sandbox.run({"--headless", "--script", sandbox.path("input.script"), "--events", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream out(run.out);
    std::string line;
    int count = 0;
    while (std::getline(out, line)) {
        ++count;
        EXPECT_NO_THROW(json::parse(line)) << line;
    }
    EXPECT_GT(count, 2);
    EXPECT_NE(run.err.find("noise on stdout"), std::string::npos);
}

TEST(PlayerRunTest, SavesScreenshotsOfTheFrame) {
    PlayerSandbox sandbox;
    PlayerRun run = sandbox.runScript("screenshot first.png\ntap Next\nwait 0.1\nscreenshot later/second.png\n",
                                      {"--size", "800x450"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct Shot {
        std::string file;
        SDL_Color background;
    };
    for (const Shot& shot : {Shot{"first.png", {30, 110, 190, 255}}, Shot{"later/second.png", {40, 160, 80, 255}}}) {
        SDL_Surface* loaded = IMG_Load(sandbox.path("shots/" + shot.file).c_str());
        ASSERT_NE(loaded, nullptr) << shot.file << IMG_GetError();
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        EXPECT_EQ(image->w, 800);
        EXPECT_EQ(image->h, 450);
        SDL_Color corner = pixelAt(image, 5, 5);
        EXPECT_EQ(corner.r, shot.background.r) << shot.file;
        EXPECT_EQ(corner.g, shot.background.g) << shot.file;
        EXPECT_EQ(corner.b, shot.background.b) << shot.file;
        SDL_FreeSurface(image);
    }
    // The first frame shows the yellow buttons on the blue: design (260, 310) of 1136x640 at 800x450.
    SDL_Surface* loaded = IMG_Load(sandbox.path("shots/first.png").c_str());
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Color button = pixelAt(image, 260 * 800 / 1136, 450 - 310 * 450 / 640);
    EXPECT_EQ(button.r, 250);
    EXPECT_EQ(button.g, 200);
    EXPECT_EQ(button.b, 40);
    SDL_FreeSurface(image);
    SDL_FreeSurface(loaded);
}

TEST(PlayerRunTest, ReplaysTheSameWithTheSameSeed) {
    const std::string script = "tap Buttons/Button\nwait 0.5\ntap Next\nwait-scene SecondScene\n";
    auto events = [&](const std::string& seed) {
        PlayerSandbox sandbox;
        PlayerRun run = sandbox.runScript(script, {"--seed", seed, "--epoch", "1700000000"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(sandbox.path("events.jsonl"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string first = events("7");
    EXPECT_EQ(first, events("7"));
    EXPECT_NE(first, events("8"));
}

TEST(PlayerRunTest, OpensAWindowOnTheOffscreenDriver) {
    PlayerSandbox sandbox;
    // SDL's off-screen driver leaks a little on its own (its GL loader): not ours to find.
    PlayerRun run = sandbox.run({"--seconds", "0.3", "--fps", "60", "--events", sandbox.path("events.jsonl")},
                                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                                sandbox.path("events.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto scenes = run.ofType("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "TestScene");
    // Closing sends the app to the background first.
    EXPECT_EQ(run.testLines().back(), "background");
}

}  // namespace
