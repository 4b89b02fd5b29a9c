// A day's play time through the real program, headless, on the shipped game: the clock from
// --epoch, the day's use in the settings file between runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayerRun.h"

using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;
using vroomly::testing::slurp;

namespace {

// Noon of a local day, as whole seconds: an hour either way stays on that day in any time zone.
long long localTime(int year, int month, int day, int hour, int minute = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

std::string demo(const std::string& name) {
    std::ifstream file(std::string(VROOMLY_CONTENT_DIR) + "/demo/" + name);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

PlayerRun play(const PlayerSandbox& sandbox, const std::string& script, long long epoch) {
    return sandbox.runScript(script, {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "7",
                                      "--epoch", std::to_string(epoch)});
}

std::vector<std::string> scenes(const PlayerRun& run) {
    std::vector<std::string> out;
    for (const auto& e : run.ofType("scene")) out.push_back(e["name"]);
    return out;
}

double sceneTime(const PlayerRun& run, const std::string& name) {
    for (const auto& e : run.ofType("scene"))
        if (e["name"] == name) return e["t"];
    return -1;
}

// The taxi demo after `menuSeconds` on the menu, then the evening.
std::string taxiAfter(double menuSeconds) {
    std::string script = demo("taxi.script");
    const std::string start = "wait-scene MenuScene 5\n";
    script.replace(script.find(start), start.size(), start + "wait " + std::to_string(menuSeconds) + "\n");
    return script + "wait-scene GoodnightScene 60\nwait 2\n";
}

const long long kNoon = localTime(2027, 1, 3, 12);

// The sum the gate shows in this run, as it reads in the log; -1 when no gate read.
int gateSum(const PlayerRun& run) {
    for (const auto& e : run.ofType("read")) {
        if (!e["text"].is_string()) continue;
        int a = 0, b = 0;
        if (std::sscanf(e["text"].get<std::string>().c_str(), "%d + %d =", &a, &b) == 2) return a + b;
    }
    return -1;
}

}  // namespace

TEST(PlayTimeRunTest, ATenMinuteDayEndsInGoodnightAfterTheLevelAndStaysTheDayThenTheNextDayIsFresh) {
    PlayerSandbox sandbox;
    sandbox.writeFile("settings.json", "{\"playTimeMinutes\": 10}\n");
    // The time runs out in the taxi level (about 30 s into it).
    PlayerRun day = play(sandbox, taxiAfter(570), kNoon);
    ASSERT_EQ(day.exitCode, 0) << day.err;
    EXPECT_EQ(scenes(day), (std::vector<std::string>{"MenuScene", "TaxiScene", "GoodnightScene"}));
    double balloonsEnd = -1;
    for (const auto& e : day.ofType("screen"))
        if (e["name"] == "BalloonsEnd") balloonsEnd = e["t"];
    EXPECT_GT(balloonsEnd, 600) << "the level played on past the end of the time";
    EXPECT_NEAR(sceneTime(day, "GoodnightScene"), balloonsEnd, 0.1);
    bool lullaby = false;
    for (const auto& e : day.ofType("music")) lullaby |= e["file"] == "Goodnight/lullaby.mp3" && e["action"] == "play";
    EXPECT_TRUE(lullaby);
    // Nothing about it leaves the device.
    for (const char* type : {"screen", "event", "timing", "flurry"})
        for (const auto& e : day.ofType(type)) EXPECT_EQ(e.dump().find("oodnight"), std::string::npos) << e.dump();

    PlayerRun again = play(sandbox, "wait 5\n", kNoon + 3600);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(scenes(again), std::vector<std::string>{"GoodnightScene"});

    PlayerRun tomorrow = play(sandbox, "wait-scene MenuScene 5\nwait 60\n", kNoon + 24 * 3600);
    ASSERT_EQ(tomorrow.exitCode, 0) << tomorrow.err;
    EXPECT_EQ(scenes(tomorrow), std::vector<std::string>{"MenuScene"});
    EXPECT_NE(slurp(sandbox.path("settings.json")).find("\"playTimeUsed\": 60"), std::string::npos)
        << slurp(sandbox.path("settings.json"));
}

// Five minutes played, then the clock is set back: the rest of the day is still five minutes.
TEST(PlayTimeRunTest, AClockSetBackGivesNoTimeBack) {
    const struct {
        const char* what;
        long long first, second;
    } cases[] = {
        {"an hour back", kNoon, kNoon - 3600},
        {"back over midnight", localTime(2027, 1, 4, 0, 30), localTime(2027, 1, 3, 23, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerSandbox sandbox;
        sandbox.writeFile("settings.json", "{\"playTimeMinutes\": 10}\n");
        PlayerRun first = play(sandbox, "wait-scene MenuScene 5\nwait 300\n", c.first);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        PlayerRun second = play(sandbox, "wait-scene GoodnightScene 600\n", c.second);
        ASSERT_EQ(second.exitCode, 0) << second.err;
        EXPECT_LE(sceneTime(second, "GoodnightScene"), 302);
        EXPECT_GE(sceneTime(second, "GoodnightScene"), 295);
    }
}

TEST(PlayTimeRunTest, WithSoundOffTheEveningIsSilent) {
    PlayerSandbox sandbox;
    sandbox.writeFile("settings.json", "{\"isSoundDisabled\": true, \"playTimeMinutes\": 10}\n");
    PlayerRun run = play(sandbox, taxiAfter(570) + "tap 300,300\nwait 1\ntap 700,200\nwait 30\n", kNoon);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GT(sceneTime(run, "GoodnightScene"), 0);
    for (const char* type : {"sound", "music"})
        for (const auto& e : run.ofType(type)) EXPECT_NE(e["action"], "play") << e.dump();
}

// The gate's sum comes from the seeded random source: a first run reads it, a second one, the
// same to that point, answers it.
TEST(PlayTimeRunTest, TheGateInTheEveningAddsTimeOrEndsTheProgram) {
    const std::string toTheGate = "wait-scene GoodnightScene 5\nwait 2\ntap SettingsBtn\nwait 0.5\n";
    const std::string used = "{\"playTimeMinutes\": 10, \"playTimeDay\": 20270103, \"playTimeUsed\": 600}\n";
    std::string answer;
    {
        PlayerSandbox sandbox;
        sandbox.writeFile("settings.json", used);
        PlayerRun look = play(sandbox, toTheGate + "read CalculatorLayer/BG/SampleLb\n", kNoon);
        ASSERT_EQ(look.exitCode, 0) << look.err;
        const int sum = gateSum(look);
        ASSERT_GT(sum, 3);
        for (char digit : std::to_string(sum)) answer += std::string("tap CalculatorLayer/BG/") + digit + "\n";
        answer += "tap CalculatorLayer/BG/BtnOK\nwait 0.5\n";
    }
    {
        PlayerSandbox sandbox;
        sandbox.writeFile("settings.json", used);
        PlayerRun more = play(sandbox,
                              toTheGate + answer + "tap PlayTimeLayer/BG/Minutes15\nwait-scene MenuScene 5\n" +
                                  "wait 800\nwait-scene GoodnightScene 200\n",
                              kNoon);
        ASSERT_EQ(more.exitCode, 0) << more.err;
        EXPECT_EQ(scenes(more), (std::vector<std::string>{"GoodnightScene", "MenuScene", "GoodnightScene"}));
        const double back = sceneTime(more, "MenuScene");
        double evening = -1;
        for (const auto& e : more.ofType("scene"))
            if (e["name"] == "GoodnightScene" && e["t"].get<double>() > back) evening = e["t"];
        EXPECT_NEAR(evening - back, 15 * 60, 3);
    }
    {
        PlayerSandbox sandbox;
        sandbox.writeFile("settings.json", used);
        PlayerRun quit = play(sandbox, toTheGate + answer + "tap PlayTimeLayer/BG/BtnQuit\nwait 600\n", kNoon);
        ASSERT_EQ(quit.exitCode, 0) << quit.err;
        ASSERT_FALSE(quit.events.empty());
        // The program ended at the moon, not after the script's last wait.
        EXPECT_LT(quit.events.back()["t"].get<double>(), 60);
        EXPECT_EQ(scenes(quit), std::vector<std::string>{"GoodnightScene"});
    }
}

// The window keeps the real clock: the day is today's, and the menu gives way to the evening once
// the last seconds are played.
TEST(PlayTimeRunTest, TheWindowOnAnXServerCountsTheLastSecondsAndSingsTheLullaby) {
#ifndef VROOMLY_DISPLAY_TESTS
    GTEST_SKIP() << "needs Xvfb: configure with -DVROOMLY_DISPLAY_TESTS=ON";
#endif
    PlayerSandbox sandbox;
    sandbox.launcher = {"xvfb-run", "-a"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y%m%d", &local);
    sandbox.writeFile("settings.json", std::string("{\"playTimeMinutes\": 10, \"playTimeDay\": ") + today +
                                           ", \"playTimeUsed\": 597}\n");
    PlayerRun run = sandbox.run({"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seconds", "6",
                                 "--size", "1024x768", "--events", sandbox.path("events.jsonl")},
                                {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                                sandbox.path("events.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(scenes(run), (std::vector<std::string>{"MenuScene", "GoodnightScene"}));
    const double evening = sceneTime(run, "GoodnightScene");
    EXPECT_GT(evening, 2);
    EXPECT_LT(evening, 5);
    bool lullaby = false;
    for (const auto& e : run.ofType("music")) lullaby |= e["file"] == "Goodnight/lullaby.mp3" && e["action"] == "play";
    EXPECT_TRUE(lullaby);
    EXPECT_NE(slurp(sandbox.path("settings.json")).find("\"playTimeUsed\": 60"), std::string::npos);
}

// An hour away counts nothing: only the minutes in the foreground do.
TEST(PlayTimeRunTest, TimeInTheBackgroundCountsNothing) {
    PlayerSandbox sandbox;
    sandbox.writeFile("settings.json", "{\"playTimeMinutes\": 10}\n");
    PlayerRun run =
        play(sandbox, "wait-scene MenuScene 5\nwait 60\nbackground\nwait 3600\nforeground\nwait 60\n", kNoon);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(scenes(run), std::vector<std::string>{"MenuScene"});
    int used = -1;
    for (const auto& e : run.ofType("setting"))
        if (e["key"] == "playTimeUsed") used = e["value"];
    EXPECT_GE(used, 115);
    EXPECT_LE(used, 121);
}
