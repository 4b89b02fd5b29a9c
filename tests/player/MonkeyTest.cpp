// The monkey on the test game and on the shipped game: faults found, told and replayable.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PlayerRun.h"

using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;

using vroomly::testing::slurp;

// Sets the player's random monkey on the test game and the shipped game and checks the exit code,
// the error text and the recorded script. A crash must end in 128 plus the signal's number and a
// dead screen in 1; a run without a fault ends in 0. Tests that compare event logs give the replay
// the seed and epoch of the first run and remove settings.json in between, because both runs must
// start alike to write the same log.
TEST(MonkeyTest, ACrashPrintsTheSeedAndLastEventsAndTheRecordReplaysIt) {
    PlayerSandbox sandbox;
    const std::vector<std::string> args = {"--headless", "--monkey", "2000",
                                           "--seed",     "11",       "--epoch",
                                           "1700000000", "--record", sandbox.path("monkey.script")};
    PlayerRun run = sandbox.run(args, {"VROOMLY_TEST_TRAP=1"});
    // The shell's way of telling a death by signal: SIGABRT is 6 on Linux, so 134.
    EXPECT_EQ(run.exitCode, 128 + SIGABRT) << run.err;
    EXPECT_NE(run.err.find("monkey with seed 11 failed at event"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("last events:\n  "), std::string::npos) << run.err;
    // No size was passed, so the message must spell out the default one for the replay to have the
    // same screen.
    EXPECT_NE(run.err.find("replay: vroomly --headless --seed 11 --epoch 1700000000 --size 1136x640 --script " +
                           sandbox.path("monkey.script")),
              std::string::npos)
        << run.err;

    std::string record = slurp(sandbox.path("monkey.script"));
    // Searching backwards from position 0 matches only at the very start, so the header must be
    // the record's first line.
    EXPECT_EQ(record.rfind("# Monkey: vroomly --headless --seed 11 --epoch 1700000000", 0), 0u) << record;
    // Runs without --monkey: the crash must come from the recorded touches alone. The trap is set
    // again, as it belongs to the environment and not to the record.
    PlayerRun again =
        sandbox.run({"--headless", "--seed", "11", "--epoch", "1700000000", "--script", sandbox.path("monkey.script")},
                    {"VROOMLY_TEST_TRAP=1"});
    EXPECT_EQ(again.exitCode, 128 + SIGABRT) << again.err;
}

TEST(MonkeyTest, AScreenWithNothingToTouchIsADeadScreen) {
    PlayerSandbox sandbox;
    // The test game's second scene takes no touch at all.
    PlayerRun run = sandbox.run({"--headless", "--monkey", "20000", "--seed", "3"});
    // An exit code of 1 is a fault the player found and told, unlike the signal code of a crash.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("dead screen"), std::string::npos) << run.err;
}

// Seed and event count are those of the test before; only the environment variable differs. The
// whole sentence is looked for, since "dead screen" alone would fit the other fault as well.
TEST(MonkeyTest, AScreenOfOneColourIsADeadScreen) {
    PlayerSandbox sandbox;
    PlayerRun run = sandbox.run({"--headless", "--monkey", "20000", "--seed", "3"}, {"VROOMLY_TEST_FLAT=1"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("one colour on the screen for a minute (a dead screen)"), std::string::npos) << run.err;
}

TEST(MonkeyTest, TheShippedGameTakesRandomPlayAndTheRecordReplaysToTheSameLog) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        PlayerSandbox sandbox;
        std::vector<std::string> game = {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR};
        std::vector<std::string> args = {"--headless",
                                         "--monkey",
                                         "4000",
                                         "--seed",
                                         seed,
                                         "--epoch",
                                         "1700000000",
                                         "--record",
                                         sandbox.path("monkey.script"),
                                         "--events",
                                         sandbox.path("monkey.jsonl")};
        args.insert(args.end(), game.begin(), game.end());
        PlayerRun run = sandbox.run(args, {}, sandbox.path("monkey.jsonl"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Makes sure that something was logged, so that the comparison below is not between two
        // empty files.
        EXPECT_FALSE(run.ofType("scene").empty());

        // The first run may have saved settings; with them in place the replay could start from
        // another state.
        std::filesystem::remove(sandbox.path("settings.json"));
        std::vector<std::string> again = {"--headless",
                                          "--seed",
                                          seed,
                                          "--epoch",
                                          "1700000000",
                                          "--script",
                                          sandbox.path("monkey.script"),
                                          "--events",
                                          sandbox.path("replay.jsonl")};
        again.insert(again.end(), game.begin(), game.end());
        PlayerRun replayed = sandbox.run(again, {}, sandbox.path("replay.jsonl"));
        ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(slurp(sandbox.path("replay.jsonl")), slurp(sandbox.path("monkey.jsonl")));
    }
}

TEST(MonkeyTest, AfterAScriptIntoALevelTheMonkeyStaysThereAndItsSizedRecordReplays) {
    PlayerSandbox sandbox;
    // Game, seed, epoch and size are kept in one list that both runs append, so the replay cannot
    // drift from the first run.
    std::vector<std::string> game = {
        "--game",     VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR, "--seed", "5", "--epoch",
        "1700000000", "--size",         "800x600"};
    sandbox.writeFile("to-level.script",
                      "wait-scene MenuScene 5\nwait 1\ntap BtnRight\nwait 1\ntap BtnRight\n"
                      "wait 1\ntap BtnPlay\nwait-scene DemolitionScene 5\n");
    std::vector<std::string> args = {
        "--headless", "--script", sandbox.path("to-level.script"), "--monkey", "800",
        "--in-level", "--record", sandbox.path("monkey.script"),   "--events", sandbox.path("monkey.jsonl")};
    args.insert(args.end(), game.begin(), game.end());
    PlayerRun run = sandbox.run(args, {}, sandbox.path("monkey.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string record = slurp(sandbox.path("monkey.script"));
    // The size was given on the command line, so the record's header must name it too.
    EXPECT_EQ(record.rfind("# Monkey: vroomly --headless --seed 5 --epoch 1700000000 --size 800x600 --script", 0), 0u)
        << record;

    // Game time from the first entry into the level: how long the level kept the monkey, and how
    // much of the rest went to levels rather than the menu.
    auto scenes = run.ofType("scene");
    ASSERT_FALSE(run.events.empty());
    const double end = run.events.back()["t"].get<double>();
    // While left equals end the monkey has not yet left the level; if it never does, the level is
    // counted up to the last event.
    double entered = -1, left = end, inMenu = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const double t = scenes[i]["t"].get<double>();
        // A scene lasts until the next scene event, the last one until the last event of the log.
        const double next = i + 1 < scenes.size() ? scenes[i + 1]["t"].get<double>() : end;
        if (entered < 0 && scenes[i]["name"] == "DemolitionScene") entered = t;
        // Skips the scripted way through the menu, which is not the monkey's doing.
        if (entered < 0) continue;
        // With the menu at 0, the level at 10, the menu at 100, another level at 105 and the end
        // at 200, entered is 10, left is 100 and inMenu is 5. The stay is 90 s, over the 60 asked,
        // and the menu's share is 5 / 190, about 0.03.
        if (left == end && scenes[i]["name"] != "DemolitionScene") left = t;
        if (scenes[i]["name"] == "MenuScene") inMenu += next - t;
    }
    // Also guards the division below: without an entry, entered would still be -1 and the shares
    // would mean nothing.
    ASSERT_GE(entered, 0);
    EXPECT_GT(left - entered, 60.0);
    EXPECT_LT(inMenu / (end - entered), 0.1);

    std::filesystem::remove(sandbox.path("settings.json"));
    // The first script is not passed again: the record must contain the way to the level as well
    // as the monkey's touches.
    std::vector<std::string> again = {"--headless", "--script", sandbox.path("monkey.script"), "--events",
                                      sandbox.path("replay.jsonl")};
    again.insert(again.end(), game.begin(), game.end());
    PlayerRun replayed = sandbox.run(again, {}, sandbox.path("replay.jsonl"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(slurp(sandbox.path("replay.jsonl")), slurp(sandbox.path("monkey.jsonl")));
}
