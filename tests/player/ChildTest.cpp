// The small child and the clumsy toddler: they play, tell the level's end and what went
// unanswered, and their records replay. Both play each factory to its end at every screen shape
// (FactoryChildTest), through the same simulator that tools/child.sh runs over every level.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "PlayerRun.h"

using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;
using vroomly::testing::slurp;

namespace {

// Lets the player run headless with a simulated child at the controls and judges it by the summary
// line in its error output. Both tests write an entry script into a fresh sandbox, build the
// arguments with childArgs, run the player and hand the error text to readReport, whose Report
// says whether the level ended and how long the longest unanswered touch was. The table test then
// runs the recorded script again and wants the same event log. The factory test cuts its entry
// script out of the level's demo and checks the report alone.
struct Report {
    bool found = false;
    bool ended = false;
    double endSeconds = 0;
    double unanswered = 0;
};

Report readReport(const std::string& err) {
    // For example "child seed 1 at 960x640: ended 42.5 s, gestures 30, longest unanswered 1.2 s"
    // gives 42.5 and 1.2. The [^,]* skips whatever stands between the end time and the comma.
    static const std::regex line(R"(child seed \d+ at \d+x\d+: ended (no|[\d.]+)[^,]*, gestures \d+, )"
                                 R"(longest unanswered ([\d.]+) s)");
    Report report;
    std::smatch m;
    // Without a match found stays false. Callers must check it first, because the zero in
    // unanswered would pass an upper limit of 3.
    if (!std::regex_search(err, m, line)) return report;
    report.found = true;
    report.ended = m[1] != "no";
    // Converted only for a real end: std::stod throws on "no".
    if (report.ended) report.endSeconds = std::stod(m[1]);
    report.unanswered = std::stod(m[2]);
    return report;
}

// The paths are fixed at build time. A run without these arguments gets no --game at all, which is
// how the rows with shipped set to false are played.
std::vector<std::string> shippedGame() { return {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR}; }

struct Case {
    const char* name;
    bool shipped;
    const char* entry;  // the way into the scene the child plays
    const char* seed;
    const char* seconds;
    const char* size;
    // Either is for a run whose end may fall before or after the time limit; the test then skips
    // the check of ended.
    enum class End { Yes, No, Either } ends;
    // Both bounds are inclusive, in seconds. A lower bound of 3 proves that silence is noticed: a
    // report of 0 on a scene that ignores touches fails.
    double unansweredAtLeast, unansweredAtMost;
    const char* level;  // the level the report names
    bool toddler = false;
};

// Seed, epoch and size are all passed explicitly, so that a replay can be given the same ones. The
// caller must have written entry.script into the sandbox before the run; the record and the events
// go to child.script and child.jsonl beside it.
std::vector<std::string> childArgs(const PlayerSandbox& sandbox, const char* seconds, const char* seed,
                                   const char* size, bool toddler) {
    std::vector<std::string> args = {"--headless", "--child",    seconds,  "--seed", seed,
                                     "--epoch",    "1700000000", "--size", size};
    if (toddler) args.emplace_back("--toddler");
    // Each element is made a std::string because a braced list in a range-for needs one single
    // type.
    for (const std::string& arg : {std::string("--script"), sandbox.path("entry.script"), std::string("--record"),
                                   sandbox.path("child.script"), std::string("--events"), sandbox.path("child.jsonl")})
        args.push_back(arg);
    return args;
}

}  // namespace

TEST(ChildTest, PlaysTellsTheEndAndWhatWentUnansweredAndTheRecordReplays) {
    const Case cases[] = {
        {"the fire level, which a child finishes", true,
         "wait-scene MenuScene 5\nwait 1\ntap BtnRight\nwait 1\ntap BtnPlay\nwait-scene FireScene 5\n", "1", "90",
         "1024x768", Case::End::Yes, 0, 3, "FireScene"},
        {"a short run on the taxi", true, "wait-scene MenuScene 5\nwait 1\ntap BtnPlay\nwait-scene TaxiScene 5\n", "2",
         "20", "2400x1080", Case::End::No, 0, 3, "TaxiScene"},
        {"the toddler on the fire level", true,
         "wait-scene MenuScene 5\nwait 1\ntap BtnRight\nwait 1\ntap BtnPlay\nwait-scene FireScene 5\n", "5", "180",
         "1024x768", Case::End::Yes, 0, 3, "FireScene", true},
        {"the toddler where nothing answers a touch", false, "tap Next\nwait-scene SecondScene 5\n", "6", "60",
         "960x640", Case::End::No, 3, 60, "SecondScene", true},
        {"a scene where nothing answers a touch", false, "tap Next\nwait-scene SecondScene 5\n", "3", "30", "1136x640",
         Case::End::No, 3, 30, "SecondScene"},
        {"from the menu into the level it opens", true, "wait-scene MenuScene 5\n", "4", "40", "960x640",
         Case::End::Either, 0, 3, "TaxiScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sandbox for each row, so that no record or settings of one case reach the next.
        PlayerSandbox sandbox;
        sandbox.writeFile("entry.script", c.entry);
        std::vector<std::string> args = childArgs(sandbox, c.seconds, c.seed, c.size, c.toddler);
        if (c.shipped)
            for (const std::string& arg : shippedGame()) args.push_back(arg);
        PlayerRun run = sandbox.run(args, {}, sandbox.path("child.jsonl"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Report report = readReport(run.err);
        ASSERT_TRUE(report.found) << run.err;
        if (c.ends != Case::End::Either) {
            EXPECT_EQ(report.ended, c.ends == Case::End::Yes) << run.err;
        }
        // The newline is part of the search, so the level must be the last thing on its line and a
        // longer name that merely begins the same does not match.
        EXPECT_NE(run.err.find(std::string(", level ") + c.level + "\n"), std::string::npos) << run.err;
        EXPECT_GE(report.unanswered, c.unansweredAtLeast) << run.err;
        EXPECT_LE(report.unanswered, c.unansweredAtMost) << run.err;
        // The command printed for a person to copy must carry this run's own values, for the first
        // row "--seed 1 --epoch 1700000000 --size 1024x768".
        EXPECT_NE(run.err.find("replay: vroomly --headless --seed " + std::string(c.seed) +
                               " --epoch 1700000000 --size " + c.size + " --script " + sandbox.path("child.script")),
                  std::string::npos)
            << run.err;

        // The replay has to start as the first run did, without settings that run may have left.
        // Removing a file that is not there is no error.
        std::filesystem::remove(sandbox.path("settings.json"));
        // Neither --child nor the entry script is passed again, so the logs can match only if the
        // record holds the way into the scene as well as the child's touches.
        std::vector<std::string> again = {"--headless",
                                          "--seed",
                                          c.seed,
                                          "--epoch",
                                          "1700000000",
                                          "--size",
                                          c.size,
                                          "--script",
                                          sandbox.path("child.script"),
                                          "--events",
                                          sandbox.path("replay.jsonl")};
        if (c.shipped)
            for (const std::string& arg : shippedGame()) again.push_back(arg);
        PlayerRun replayed = sandbox.run(again, {}, sandbox.path("replay.jsonl"));
        ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(slurp(sandbox.path("replay.jsonl")), slurp(sandbox.path("child.jsonl")));
    }
}

namespace {

// Copies lines up to and including the second one that begins with "wait-scene": the first waits
// for the scene the game opens with, the second for the level. A demo with fewer such lines is
// copied whole, and an empty one gives an empty string, which the caller asserts against.
std::string demoEntry(const std::string& level) {
    // The demo's lines up to the level's own scene.
    const std::string demo = slurp(std::string(VROOMLY_CONTENT_DIR) + "/demo/" + level + ".script");
    std::string entry;
    int scenes = 0;
    std::size_t start = 0;
    while (start < demo.size() && scenes < 2) {
        std::size_t end = demo.find('\n', start);
        // A last line without a newline ends at the text's end; start then moves past the size and
        // the loop stops. The copy gets its newline all the same.
        if (end == std::string::npos) end = demo.size();
        const std::string line = demo.substr(start, end - start);
        entry += line + "\n";
        if (line.rfind("wait-scene", 0) == 0) ++scenes;
        start = end + 1;
    }
    return entry;
}

}  // namespace

using FactoryRow = std::tuple<const char*, const char*>;  // the level's demo, the screen

// Two levels by four screens make eight tests, and each runs both children, so the player starts
// 16 times.
class FactoryChildTest : public ::testing::TestWithParam<FactoryRow> {};

// Each child alone ends each factory within three minutes at every screen shape, no touch of
// theirs unanswered for more than 3 s.
TEST_P(FactoryChildTest, BothChildrenEndTheFactoryWithinThreeMinutes) {
    const auto [level, size] = GetParam();
    for (bool toddler : {false, true}) {
        SCOPED_TRACE(toddler ? "the toddler" : "the small child");
        PlayerSandbox sandbox;
        const std::string entry = demoEntry(level);
        ASSERT_FALSE(entry.empty());
        sandbox.writeFile("entry.script", entry);
        // The 180 is the three-minute limit itself: the run is given no more time, so an end in
        // the report is an end within it.
        std::vector<std::string> args = childArgs(sandbox, "180", "1", size, toddler);
        for (const std::string& arg : shippedGame()) args.push_back(arg);
        PlayerRun run = sandbox.run(args, {}, sandbox.path("child.jsonl"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Report report = readReport(run.err);
        ASSERT_TRUE(report.found) << run.err;
        EXPECT_TRUE(report.ended) << run.err;
        EXPECT_LE(report.unanswered, 3) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Factories, FactoryChildTest,
                         ::testing::Combine(::testing::Values("jam", "christmas"),
                                            ::testing::Values("1024x768", "960x640", "1136x640", "2400x1080")),
                         [](const ::testing::TestParamInfo<FactoryRow>& row) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "jam" with "1024x768" becomes "jam_1024_768". The replacement
                             // covers the whole name, so an x in a level's name would turn into an
                             // underscore too.
                             std::string name = std::string(std::get<0>(row.param)) + "_" + std::get<1>(row.param);
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return name;
                         });
