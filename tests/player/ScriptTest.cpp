/*
 * Checks the script parser on text alone, with no game or window. Script::parse turns text into
 * commands or gives back one error with its line number, and Target::parse reads the places that
 * those commands point at. The tests cover each kind of command, the counting of lines, malformed
 * input and the forms a target can take.
 */
#include <gtest/gtest.h>

#include "Script.h"

using namespace vroomly::player;
using Kind = Command::Kind;

namespace {

// Parses text meant to hold exactly one command. On failure it records the error and returns a
// default Command, so the caller's loop can go on to the next case instead of reading from an
// empty list.
Command only(const std::string& line) {
    Script::Parsed parsed = Script::parse(line);
    EXPECT_FALSE(parsed.error) << line << ": " << (parsed.error ? parsed.error->message : "");
    EXPECT_EQ(parsed.script.commands.size(), 1u) << line;
    return parsed.script.commands.empty() ? Command{} : parsed.script.commands.front();
}

}  // namespace

TEST(ScriptTest, ReadsEveryCommand) {
    struct Case {
        std::string line;
        Kind kind;
        double seconds;
        int finger;
        std::string text;
        std::vector<std::string> targets;
    };
    // Fields that a command does not use stay zero or empty. A wait-scene without a time gets 60
    // seconds, touch keeps its phase in text, and quotes are removed, so "Play Button"/Label
    // arrives as Play Button/Label.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, 1.5, 0, "", {}},
        {"wait-scene TaxiScene", Kind::WaitScene, 60, 0, "TaxiScene", {}},
        {"wait-scene TaxiScene 5", Kind::WaitScene, 5, 0, "TaxiScene", {}},
        {"tap Play", Kind::Tap, 0, 0, "", {"Play"}},
        {"down 2 100,200", Kind::Down, 0, 2, "", {"100,200"}},
        {"move 2 Trunk+0,200", Kind::Move, 0, 2, "", {"Trunk+0,200"}},
        {"up 2 Trunk", Kind::Up, 0, 2, "", {"Trunk"}},
        {"drag Suitcase[2] Taxi/Trunk 0.75", Kind::Drag, 0.75, 0, "", {"Suitcase[2]", "Taxi/Trunk"}},
        {"hold Hose 3", Kind::Hold, 3, 0, "", {"Hose"}},
        {"background", Kind::Background, 0, 0, "", {}},
        {"foreground", Kind::Foreground, 0, 0, "", {}},
        {"screenshot menu/first.png", Kind::Screenshot, 0, 0, "menu/first.png", {}},
        {"read \"Play Button\"/Label", Kind::Read, 0, 0, "", {"Play Button/Label"}},
        {"touch move 3 113.6,480", Kind::Touch, 0, 3, "move", {"113.6,480"}},
        {"frame", Kind::Frame, 0, 0, "", {}},
        {"frame 0.03333333507180214", Kind::Frame, 0.03333333507180214, 0, "", {}},
        {"  tap Play   # a comment", Kind::Tap, 0, 0, "", {"Play"}},
    };
    for (const Case& c : cases) {
        Command command = only(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds) << c.line;
        EXPECT_EQ(command.finger, c.finger) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        // Fatal on a mismatch, because the loop below indexes both lists by the same number.
        ASSERT_EQ(command.targets.size(), c.targets.size()) << c.line;
        for (std::size_t i = 0; i < c.targets.size(); ++i) EXPECT_EQ(command.targets[i].text, c.targets[i]) << c.line;
    }
}

TEST(ScriptTest, CountsLinesPastCommentsAndBlanks) {
    Script::Parsed parsed = Script::parse("# intro\n\nwait 1\n   \n# more\ntap 1,2\n");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.script.commands.size(), 2u);
    EXPECT_EQ(parsed.script.commands[0].line, 3);
    EXPECT_EQ(parsed.script.commands[1].line, 6);
}

TEST(ScriptTest, SkipsAByteOrderMarkAtTheStart) {
    // The last hex escape ends at the w, which is not a hex digit. A command starting with a
    // letter from a to f would be swallowed by it. The wait of 86400 seconds is exactly one day,
    // the longest allowed; 86401 is refused in the next test.
    Script::Parsed parsed = Script::parse("\xEF\xBB\xBFwait 1\nwait 86400\n");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    ASSERT_EQ(parsed.script.commands.size(), 2u);
    EXPECT_EQ(parsed.script.commands[0].line, 1);
    EXPECT_TRUE(Script::parse("wait 1\n\xEF\xBB\xBFwait 1\n").error);  // only at the start
}

TEST(ScriptTest, RejectsMalformedLinesWithTheirNumber) {
    // Each row breaks one rule, so a row that parses points straight at the check that has gone.
    const std::string bad[] = {
        "jump 1",                 // unknown command
        "wait",                   // missing seconds
        "wait -1",                // negative time
        "wait soon",              // not a number
        "wait 1e15",              // longer than a day: would never end
        "wait 1e300",             // too large to count in frames
        "hold A 86401",           // longer than a day
        "wait-scene A 1e15",      // a time-out longer than a day
        "wait 1 2",               // too many
        "wait-scene",             // no name
        "wait-scene A x",         // bad time-out
        "tap",                    // no target
        "tap A B",                // two targets
        "tap A//B",               // empty name in a path
        "tap A[x]",               // bad index
        "tap A[-1]",              // negative index
        "tap [2]",                // index without a name
        "down A 1,2",             // finger id not a number
        "down -1 1,2",            // negative finger
        "move 1",                 // missing target
        "drag A B",               // missing seconds
        "hold A",                 // missing seconds
        "background now",         // takes nothing
        "screenshot",             // missing file
        "screenshot /tmp/x.png",  // outside the screenshot folder
        "screenshot ../x.png",    // outside the screenshot folder
        "read \"A B",             // unclosed quote
        "touch press 1 1,2",      // not a phase
        "touch down 1",           // no target
        "frame 2",                // longer than a second
    };
    for (const std::string& line : bad) {
        Script::Parsed parsed = Script::parse("wait 1\n# fine so far\n" + line + "\nwait 1\n");
        ASSERT_TRUE(parsed.error) << line;
        EXPECT_EQ(parsed.error->line, 3) << line;
        EXPECT_FALSE(parsed.error->message.empty());
    }
}

// A target is either a point or a path of names, and both can carry an offset.
TEST(ScriptTest, ReadsTargets) {
    struct Case {
        std::string text;
        bool isPoint;
        axle::Vec2 point;
        std::vector<Target::Step> path;
        axle::Vec2 offset;
    };
    // A name without an index gets 0. The plus sign starts an offset only when a pair of numbers
    // follows, so "A+B" stays one name, while in "Plane+-40,0" the minus belongs to the number.
    // Spaces are plain characters here, as this parser gets a target already split from its line.
    const Case cases[] = {
        {"100,200", true, {100, 200}, {}, {}},
        {"-5.5,0", true, {-5.5f, 0}, {}, {}},
        {"100,200+10,-20", true, {100, 200}, {}, {10, -20}},
        {"Trunk", false, {}, {{"Trunk", 0}}, {}},
        {"Trunk+0,200", false, {}, {{"Trunk", 0}}, {0, 200}},
        {"Plane+-40,0", false, {}, {{"Plane", 0}}, {-40, 0}},
        {"Taxi/Trunk[1]/Lid", false, {}, {{"Taxi", 0}, {"Trunk", 1}, {"Lid", 0}}, {}},
        {"A+B", false, {}, {{"A+B", 0}}, {}},
        {"Page 1/Play", false, {}, {{"Page 1", 0}, {"Play", 0}}, {}},
    };
    for (const Case& c : cases) {
        auto target = Target::parse(c.text);
        // Must stop the test here, because the lines below read through the result.
        ASSERT_TRUE(target) << c.text;
        EXPECT_EQ(target->point.has_value(), c.isPoint) << c.text;
        if (c.isPoint) {
            EXPECT_EQ(*target->point, c.point) << c.text;
        }
        // Checked for points too, where the path has to be empty.
        EXPECT_EQ(target->path, c.path) << c.text;
        EXPECT_EQ(target->offset, c.offset) << c.text;
    }
}
