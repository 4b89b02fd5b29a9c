/*
 * Checks how file names are turned into paths and how property lists become Value trees. The file
 * system is a single shared instance, so the fixture resets its root and search paths around each
 * test. Lookups run against checked-in fixtures or temporary folders, and failed reads are judged
 * by two things together: an empty result and the error lines that the engine fixture has
 * collected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "axle/platform/FileSystem.h"

using namespace axle;
using axle::testing::EngineTest;
using axle::testing::TempDir;

namespace {

// The build has to define this macro as a string with the fixtures folder, as the tests append
// "/..." to it.
const std::string kFixtures = VROOMLY_FIXTURES_DIR;

class FileSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        files()->setResourceRoot(kFixtures);
        files()->setSearchPaths({});
    }
    // The settings would otherwise carry over to later tests through the shared instance. They are
    // reset before the base class tears down the engine.
    void TearDown() override {
        files()->setResourceRoot("");
        files()->setSearchPaths({});
        EngineTest::TearDown();
    }
    FileSystem* files() { return FileSystem::getInstance(); }
    // Counts lines of Error priority only, so lines of other priorities don't upset the tests that
    // expect a certain number of errors.
    int errorLines() const {
        int n = 0;
        for (const LogLine& line : logLines())
            if (line.priority == LogPriority::Error) ++n;
        return n;
    }
};

TEST_F(FileSystemTest, SearchesTheRootFirstThenAppendedPathsInOrder) {
    files()->setResourceRoot(kFixtures + "/filesystem");
    files()->addSearchPath("res");
    files()->addSearchPath(kFixtures + "/filesystem/extra");
    // The root leads the list without having been added. The relative "res" is joined to the root,
    // while the absolute path stays as given.
    EXPECT_EQ(files()->getSearchPaths(),
              (std::vector<std::string>{kFixtures + "/filesystem", kFixtures + "/filesystem/res",
                                        kFixtures + "/filesystem/extra"}));
    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"a.txt", "root"},   // in the root and in res: the root wins
        {"b.txt", "res"},    // in res and extra: the earlier path wins
        {"c.txt", "extra"},  // only in the absolute path
        {"sub/d.txt", "res/sub"},
        {"res/a.txt", "res"},  // a folder in the name, from the root
        {"missing.txt", ""},
        {"res", ""},  // a folder is not a file
        {"", ""},
    };
    // Empty content in the table stands for "not found", which all three calls must agree on: no
    // text, no file and an empty path. A file that exists but is empty could not be written as a
    // row here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files()->readText(c.name), c.content);
        EXPECT_EQ(files()->isFileExist(c.name), *c.content != '\0');
        EXPECT_EQ(files()->fullPathForFilename(c.name).empty(), *c.content == '\0');
    }
    const std::string absolute = kFixtures + "/filesystem/extra/b.txt";
    EXPECT_EQ(files()->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files()->readBytes(absolute), (std::vector<std::uint8_t>{'e', 'x', 't', 'r', 'a'}));
    EXPECT_EQ(files()->fullPathForFilename(kFixtures + "/filesystem/nothing.txt"), "");
}

// Found names are remembered where they were found; the memory never outlives the file or
// the search paths it was found under.
TEST_F(FileSystemTest, ARememberedFileThatIsRemovedOrShadowedAfterNewPathsIsLookedForAgain) {
    TempDir first, second;
    files()->setResourceRoot(first.path().string());
    files()->addSearchPath(second.path().string());
    const std::string inSecond = second.write("pic.png", "second");
    ASSERT_EQ(files()->fullPathForFilename("pic.png"), inSecond);
    ASSERT_EQ(files()->fullPathForFilename("pic.png"), inSecond);

    // The file is deleted behind the file system's back, so a remembered path has to be checked
    // against the disk before it is returned.
    std::filesystem::remove(inSecond);
    EXPECT_EQ(files()->fullPathForFilename("pic.png"), "");
    EXPECT_FALSE(files()->isFileExist("pic.png"));

    second.write("pic.png", "second");
    ASSERT_EQ(files()->fullPathForFilename("pic.png"), inSecond);
    const std::string inFirst = first.write("pic.png", "first");
    // The list is the same as before, but setting it still drops what was remembered. The root
    // stays in front although it isn't named, so the new file in the first folder now wins.
    files()->setSearchPaths({second.path().string()});
    EXPECT_EQ(files()->fullPathForFilename("pic.png"), inFirst);
    EXPECT_EQ(files()->readText("pic.png"), "first");
}

TEST_F(FileSystemTest, ReadsEveryPropertyListType) {
    ValueMap map = files()->readValueMapFromFile("plist/types.plist");
    // Seven plain values and the levels array. The size is checked before the lookups below,
    // because operator[] would add any missing key to the map.
    ASSERT_EQ(map.size(), 8u);
    EXPECT_EQ(map["Android"], Value("market://details?id=com.example.vroomly&hl=en"));
    EXPECT_EQ(map["count"], Value(-42));
    EXPECT_EQ(map["ratio"], Value(0.25));
    EXPECT_EQ(map["on"], Value(true));
    EXPECT_EQ(map["off"], Value(false));
    EXPECT_EQ(map["empty"], Value(""));
    // A date is kept as its text and not converted.
    EXPECT_EQ(map["when"], Value("2024-01-02T03:04:05Z"));
    const ValueVector& levels = map["levels"].asValueVector();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].asString(), "TaxiScene");
    EXPECT_EQ(levels[1].asValueMap().at("name").asString(), "FireScene");
    EXPECT_EQ(levels[1].asValueMap().at("stars").asInt(), 3);
    EXPECT_EQ(levels[2].getType(), Value::Type::Vector);
    EXPECT_TRUE(levels[2].asValueVector().empty());

    ValueVector scenes = files()->readValueVectorFromFile("plist/scenes.plist");
    EXPECT_EQ(scenes, (ValueVector{"TaxiScene", "FireScene", "JamScene"}));
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(FileSystemTest, ARelativeRootReadsPropertyListsAndFilesAlike) {
    // The relative form depends on the working directory, so it is worked out at run time. Both
    // kinds of read have to resolve it to the same place.
    files()->setResourceRoot(std::filesystem::relative(kFixtures).string());
    ASSERT_TRUE(std::filesystem::path(files()->getResourceRoot()).is_relative());
    EXPECT_EQ(files()->readValueVectorFromFile("plist/scenes.plist"),
              (ValueVector{"TaxiScene", "FireScene", "JamScene"}));
    EXPECT_EQ(files()->readText("filesystem/a.txt"), "root");
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(FileSystemTest, ValueConversions) {
    struct Case {
        Value value;
        std::string asString;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Conversions never fail. 2.75 is cut to 2, and 1e12 stops at the largest 32-bit int. Text
    // counts as true unless it is empty, "0" or "false", so "abc" is true while its number is 0. A
    // vector gives empty, zero and false even when it has elements.
    const Case cases[] = {
        {Value(), "", 0, 0.0f, false},
        {Value(true), "true", 1, 1.0f, true},
        {Value(-42), "-42", -42, -42.0f, true},
        {Value(2.75), "2.75", 2, 2.75f, true},
        {Value(1e12), "1e+12", 2147483647, 1e12f, true},
        {Value("17.5"), "17.5", 17, 17.5f, true},
        {Value("false"), "false", 0, 0.0f, false},
        {Value("0"), "0", 0, 0.0f, false},
        {Value("abc"), "abc", 0, 0.0f, true},
        {Value(ValueVector{Value(1)}), "", 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
    // Copies are deep: changing the copy's source leaves the copy alone.
    ValueMap inner{{"k", Value(1)}};
    Value original(ValueVector{Value(inner)});
    Value copy = original;
    original = Value();
    EXPECT_EQ(copy.asValueVector().at(0).asValueMap().at("k").asInt(), 1);
}

// Opens all the arrays before closing them, so a depth of 2 gives two opening tags followed by two
// closing ones.
std::string nestedArrays(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text;
}

TEST_F(FileSystemTest, MalformedPropertyListGivesEmptyResultAndOneLogLine) {
    TempDir dir;
    files()->setResourceRoot(dir.path().string());
    const std::string head = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"unclosed element", head + "<dict>\n<key>a</key>\n<string>x</dict>\n</plist>", "line 5"},
        {"key without a value", head + "<dict>\n<key>a</key>\n</dict>\n</plist>", "key \"a\" has no value"},
        {"value without a key", head + "<dict>\n<string>x</string>\n</dict>\n</plist>",
         "line 4: <string> where a <key> belongs"},
        {"integer that is not one", head + "<dict><key>a</key><integer>12x</integer></dict></plist>",
         "not a 32-bit integer"},
        {"integer out of range", head + "<dict><key>a</key><integer>4294967296</integer></dict></plist>",
         "not a 32-bit integer"},
        {"real that is not one", head + "<dict><key>a</key><real>half</real></dict></plist>", "not a number"},
        {"unknown element", head + "<dict><key>a</key><colour>red</colour></dict></plist>", "<colour>"},
        {"array where a dict belongs", head + "<array><string>a</string></array></plist>", "not <dict>"},
        {"no plist element", "<dict></dict>", "no <plist>"},
        {"empty file", "", "line 1"},
        {"nested too deep", head + nestedArrays(5000) + "</plist>", "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("bad.plist", c.text);
        // The log grows from case to case, so each case compares with the count taken just before
        // its own read.
        int before = errorLines();
        EXPECT_TRUE(files()->readValueMapFromFile("bad.plist").empty());
        // This has to stop the test on failure, because back() below needs at least one line.
        ASSERT_EQ(errorLines(), before + 1);
        const std::string& line = logLines().back().text;
        EXPECT_NE(line.find("bad.plist"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    // A missing file behaves like a malformed one: the result is empty and the log names the file.
    EXPECT_TRUE(files()->readValueVectorFromFile("missing.plist").empty());
    EXPECT_NE(logLines().back().text.find("missing.plist not found"), std::string::npos);
}

}  // namespace
