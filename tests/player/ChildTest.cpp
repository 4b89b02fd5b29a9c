// The small child: plays, tells the level's end and what went unanswered, and its record replays.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "PlayerRun.h"

using vroomly::testing::PlayerRun;
using vroomly::testing::PlayerSandbox;
using vroomly::testing::slurp;

namespace {

struct Report {
    bool found = false;
    bool ended = false;
    double endSeconds = 0;
    double unanswered = 0;
};

Report readReport(const std::string& err) {
    static const std::regex line(R"(child seed \d+ at \d+x\d+: ended (no|[\d.]+)[^,]*, gestures \d+, )"
                                 R"(longest unanswered ([\d.]+) s)");
    Report report;
    std::smatch m;
    if (!std::regex_search(err, m, line)) return report;
    report.found = true;
    report.ended = m[1] != "no";
    if (report.ended) report.endSeconds = std::stod(m[1]);
    report.unanswered = std::stod(m[2]);
    return report;
}

std::vector<std::string> shippedGame() { return {"--game", VROOMLY_GAME_LIB, "--content", VROOMLY_CONTENT_DIR}; }

struct Case {
    const char* name;
    bool shipped;
    const char* entry;  // the way into the scene the child plays
    const char* seed;
    const char* seconds;
    const char* size;
    enum class End { Yes, No, Either } ends;
    double unansweredAtLeast, unansweredAtMost;
    const char* level;  // the level the report names
};

}  // namespace

TEST(ChildTest, PlaysTellsTheEndAndWhatWentUnansweredAndTheRecordReplays) {
    const Case cases[] = {
        {"the fire level, which a child finishes", true,
         "wait-scene MenuScene 5\nwait 1\ntap BtnRight\nwait 1\ntap BtnPlay\nwait-scene FireScene 5\n", "1", "90",
         "1024x768", Case::End::Yes, 0, 3, "FireScene"},
        {"a short run on the taxi", true, "wait-scene MenuScene 5\nwait 1\ntap BtnPlay\nwait-scene TaxiScene 5\n", "2",
         "20", "2400x1080", Case::End::No, 0, 20, "TaxiScene"},
        {"a scene where nothing answers a touch", false, "tap Next\nwait-scene SecondScene 5\n", "3", "30", "1136x640",
         Case::End::No, 3, 30, "SecondScene"},
        {"from the menu into the level it opens", true, "wait-scene MenuScene 5\n", "4", "40", "960x640",
         Case::End::Either, 0, 40, "TaxiScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSandbox sandbox;
        sandbox.writeFile("entry.script", c.entry);
        std::vector<std::string> args = {"--headless",
                                         "--child",
                                         c.seconds,
                                         "--seed",
                                         c.seed,
                                         "--epoch",
                                         "1700000000",
                                         "--size",
                                         c.size,
                                         "--script",
                                         sandbox.path("entry.script"),
                                         "--record",
                                         sandbox.path("child.script"),
                                         "--events",
                                         sandbox.path("child.jsonl")};
        if (c.shipped)
            for (const std::string& arg : shippedGame()) args.push_back(arg);
        PlayerRun run = sandbox.run(args, {}, sandbox.path("child.jsonl"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Report report = readReport(run.err);
        ASSERT_TRUE(report.found) << run.err;
        if (c.ends != Case::End::Either) {
            EXPECT_EQ(report.ended, c.ends == Case::End::Yes) << run.err;
        }
        EXPECT_NE(run.err.find(std::string(", level ") + c.level + "\n"), std::string::npos) << run.err;
        EXPECT_GE(report.unanswered, c.unansweredAtLeast) << run.err;
        EXPECT_LE(report.unanswered, c.unansweredAtMost) << run.err;
        EXPECT_NE(run.err.find("replay: vroomly --headless --seed " + std::string(c.seed) +
                               " --epoch 1700000000 --size " + c.size + " --script " + sandbox.path("child.script")),
                  std::string::npos)
            << run.err;

        std::filesystem::remove(sandbox.path("settings.json"));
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
