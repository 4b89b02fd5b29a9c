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

// The trap set through the environment makes the test game crash under random play. The first run
// must report how to repeat the crash, and the second run follows that recipe with the recorded
// script in place of the monkey.
TEST(MonkeyTest, ACrashPrintsTheSeedAndLastEventsAndTheRecordReplaysIt) {
    PlayerSandbox sandbox;
    const std::vector<std::string> args = {"--headless", "--monkey", "2000",
                                           "--seed",     "11",       "--epoch",
                                           "1700000000", "--record", sandbox.path("monkey.script")};
    PlayerRun run = sandbox.run(args, {"VROOMLY_TEST_TRAP=1"});
    // A process ended by a signal is reported as 128 plus the signal's number, so an abort (6 on
    // Linux) gives 134 and cannot be confused with an ordinary failure.
    EXPECT_EQ(run.exitCode, 128 + SIGABRT) << run.err;
    EXPECT_NE(run.err.find("monkey with seed 11 failed at event"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("last events:\n  "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("replay: vroomly --headless --seed 11 --epoch 1700000000 --script " +
                           sandbox.path("monkey.script")),
              std::string::npos)
        << run.err;

    std::string record = slurp(sandbox.path("monkey.script"));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // record opens with the command line.
    EXPECT_EQ(record.rfind("# Monkey: vroomly --headless --seed 11 --epoch 1700000000", 0), 0u) << record;
    // The replay needs the same seed, epoch and trap as the first run, as these are given outside
    // the script.
    PlayerRun again =
        sandbox.run({"--headless", "--seed", "11", "--epoch", "1700000000", "--script", sandbox.path("monkey.script")},
                    {"VROOMLY_TEST_TRAP=1"});
    EXPECT_EQ(again.exitCode, 128 + SIGABRT) << again.err;
}

TEST(MonkeyTest, AScreenWithNothingToTouchIsADeadScreen) {
    PlayerSandbox sandbox;
    // The test game's second scene takes no touch at all.
    PlayerRun run = sandbox.run({"--headless", "--monkey", "20000", "--seed", "3"});
    // A dead screen ends with the plain failure code 1, not with the code of a crash.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("dead screen"), std::string::npos) << run.err;
}

TEST(MonkeyTest, TheShippedGameTakesRandomPlayAndTheRecordReplaysToTheSameLog) {
    // Each seed gets its own sandbox, so files from one run cannot affect the next. The trace
    // names the seed when a check fails.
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
        // Both runs get the same game library and content, so that they differ only in where their
        // input comes from: the monkey or its record.
        args.insert(args.end(), game.begin(), game.end());
        PlayerRun run = sandbox.run(args, {}, sandbox.path("monkey.jsonl"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Shows that the game really reached a scene, so the comparison below is not between two
        // logs with nothing in them.
        EXPECT_FALSE(run.ofType("scene").empty());

        // Both runs share a sandbox. Settings saved by the first would give the replay another
        // starting state, and the logs could then differ although the input is the same.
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
        // The whole logs are compared as text, so an event added, lost, moved or changed in any
        // detail fails the test. This holds only while the events written depend on nothing but
        // the seed, the epoch and the input.
        EXPECT_EQ(slurp(sandbox.path("replay.jsonl")), slurp(sandbox.path("monkey.jsonl")));
    }
}
