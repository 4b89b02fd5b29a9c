/*
 * Writes small JSON scenes into temporary directories and checks how SceneReader refuses those it
 * cannot use: a null result and exactly one error that names the file and the place. Scenes are
 * stored as .json but requested as .csb. The tests share one pattern: point the resource root at
 * the directory, note the number of errors, load, then compare the newest error. They go from
 * syntax and key errors to limits on nesting, numbers, object counts and decoded pictures, and end
 * with a missing picture, which is logged but does not stop the scene from loading.
 */
#include <gtest/gtest.h>

#include <map>

#include "SceneTestFixture.h"
#include "TempDir.h"
#include "axle/scene/Timeline.h"

using namespace axle;
using axle::testing::SceneTest;
using axle::testing::TempDir;

using SceneReaderErrorsTest = SceneTest;

TEST_F(SceneReaderErrorsTest, MalformedFileGivesOneErrorNamingFileAndPlaceAndNoNode) {
    struct Case {
        std::map<std::string, std::string> files;
        const char* load;
        const char* error;
        // False where the fault lies in a nested file or in the nesting itself, which comes to
        // light only when nodes are built.
        bool timelineFails;  // the timeline part is read without building nodes
    };
    // The %s is a plain marker replaced by withChild, not a printf format. What goes there is the
    // root's only child, so its errors are placed at root.children[0].
    const std::string node = R"({"root": {"name": "R", "children": [%s]}})";
    auto withChild = [&](const std::string& child) {
        // Works on a copy, so the template keeps its marker for the next case.
        std::string text = node;
        return text.replace(text.find("%s"), 2, child);
    };
    const Case cases[] = {
        {{}, "Nope.csb", "scene file \"Nope.csb\": not found (looked for \"Nope.json\" in the search paths)", true},
        {{{"Bad.json", "{\n  \"root\": {\"name\": \"x\",}\n}"}},
         "Bad.csb",
         "scene file \"Bad.csb\": line 2, column 24: not valid JSON (syntax error while parsing object key - "
         "unexpected '}'; expected string literal)",
         true},
        {{{"Empty.json", "{}"}}, "Empty.csb", "scene file \"Empty.csb\": no \"root\" node", true},
        {{{"Huge.json", R"({"root": {"rotation": 6656343409604e9932}})"}},
         "Huge.csb",
         "scene file \"Huge.csb\": not valid JSON (number overflow parsing '6656343409604e9932')",
         true},
        {{{"Scale.json", withChild(R"({"name": "A", "scale": "big"})")}},
         "Scale.csb",
         "scene file \"Scale.csb\": root.children[0].scale: expected a number or [x, y], each 0 or from 0.0001 to "
         "10000 (either sign)",
         true},
        {{{"Opacity.json", withChild(R"({"opacity": 300})")}},
         "Opacity.csb",
         "scene file \"Opacity.csb\": root.children[0].opacity: expected a whole number from 0 to 255",
         true},
        {{{"Kind.json", withChild(R"({"class": "Sprit"})")}},
         "Kind.csb",
         "scene file \"Kind.csb\": root.children[0].class: unknown kind \"Sprit\" (a custom class names its engine "
         "kind with \"base\")",
         true},
        {{{"Base.json", R"({"root": {"class": "Fire", "base": "Nod"}})"}},
         "Base.csb",
         "scene file \"Base.csb\": root.base: unknown kind \"Nod\"",
         true},
        {{{"Key.json", R"({"root": {"class": "Sprite", "colour": [1, 2, 3]}})"}},
         "Key.csb",
         "scene file \"Key.csb\": root.colour: unknown key for a Sprite",
         true},
        {{{"Particle.json", withChild(R"({"class": "Particle", "name": "Smoke"})")}},
         "Particle.csb",
         "scene file \"Particle.csb\": root.children[0]: a Particle needs \"file\"",
         true},
        {{{"Instance.json", withChild(R"({"class": "Instance", "name": "Star"})")}},
         "Instance.csb",
         "scene file \"Instance.csb\": root.children[0]: an Instance needs \"file\"",
         true},
        {{{"Audio.json", R"({"root": {"components": [{"type": "audio", "name": "x"}]}})"}},
         "Audio.csb",
         "scene file \"Audio.csb\": root.components[0]: an audio component needs \"file\"",
         true},
        {{{"Frames.json",
           R"({"root": {}, "timeline": {"tracks": [{"actionTag": 1, "property": "rotation",
               "keyframes": [{"frame": 10, "value": 0}, {"frame": 5, "value": 1}]}]}})"}},
         "Frames.csb",
         "scene file \"Frames.csb\": timeline.tracks[0].keyframes[1].frame: keyframes must be in ascending frame order",
         true},
        {{{"Outer.json", withChild(R"({"class": "Instance", "file": "Gone.csb"})")}},
         "Outer.csb",
         "scene file \"Outer.csb\": root.children[0].file: nested file \"Gone.csb\" not found (looked for "
         "\"Gone.json\")",
         false},
        {{{"Self.json", withChild(R"({"class": "Instance", "file": "Self.csb"})")}},
         "Self.csb",
         "scene file \"Self.csb\": root.children[0].file: \"Self.csb\" nests itself",
         false},
        {{{"A.json", withChild(R"({"class": "Instance", "file": "B.csb"})")},
          {"B.json", withChild(R"({"class": "Instance", "file": "A.csb"})")}},
         "A.csb",
         "scene file \"B.csb\" (nested in \"A.csb\"): root.children[0].file: \"A.csb\" nests itself",
         false},
        {{{"Host.json", withChild(R"({"class": "Instance", "file": "Inner.csb"})")},
          {"Inner.json", R"({"root": {"rotation": "left"}})"}},
         "Host.csb",
         "scene file \"Inner.csb\" (nested in \"Host.csb\"): root.rotation: expected degrees within +-1000000",
         false},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so that a file written for one cannot satisfy a lookup
        // that should fail in another.
        TempDir dir;
        for (const auto& [name, text] : c.files) dir.write(name, text);
        useResourceRoot(dir.path().string());
        // Errors pile up over the cases, so only the growth in their number is checked.
        std::size_t before = errors().size();

        EXPECT_EQ(SceneReader::createNodeWithFile(c.load), nullptr) << c.load;
        // Stops the test if no error was added, as back() would then return an older one or be
        // called on an empty list.
        ASSERT_EQ(errors().size(), before + 1) << c.load;
        EXPECT_EQ(errors().back(), c.error);
        if (c.timelineFails) {
            // Comes after the count check, so an error logged by this second load is not mistaken
            // for a duplicate; the next case takes a new count.
            EXPECT_EQ(SceneReader::createTimeline(c.load), nullptr) << c.load;
        }
    }
    stepFrames(1);  // the partly built trees go with the frame's pool
}

namespace {

// A root with `depth` levels of nodes in all, each the only child of the one above.
std::string nestedNodes(int depth) {
    // For a depth of 3 this gives {"root": {"children": [{"children": [{}]}]}}. The innermost {}
    // is a level itself, so both loops run depth - 1 times.
    std::string text = R"({"root": )";
    for (int i = 1; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text + "}";
}

}  // namespace

TEST_F(SceneReaderErrorsTest, NestingBeyondTheBoundIsRefusedWithOneClearError) {
    TempDir dir;
    // Exactly at the bound, which must still load; the next two are far beyond it.
    dir.write("Deepest.json", nestedNodes(SceneReader::kMaxNodeDepth));
    dir.write("Deep.json", nestedNodes(5000));
    dir.write("Deeper.json", nestedNodes(20000));
    // A chain of files one past the bound: Chain0 nests Chain1 ... nests Chain16.
    for (std::size_t i = 0; i <= SceneReader::kMaxNestedFiles; ++i)
        dir.write(
            "Chain" + std::to_string(i) + ".json",
            R"({"root": {"children": [{"class": "Instance", "file": "Chain)" + std::to_string(i + 1) + R"(.csb"}]}})");
    // The chain ends in a real, plain scene, so the refusal can come only from its length and not
    // from a missing file.
    dir.write("Chain" + std::to_string(SceneReader::kMaxNestedFiles + 1) + ".json", R"({"root": {}})");
    useResourceRoot(dir.path().string());

    Node* deepest = SceneReader::createNodeWithFile("Deepest.csb");
    ASSERT_NE(deepest, nullptr);
    // Starts at 1 to count the root. Following the first child is enough, since each node here has
    // at most one.
    int levels = 1;
    for (Node* n = deepest; !n->getChildren().empty(); n = n->getChildren().front()) ++levels;
    EXPECT_EQ(levels, SceneReader::kMaxNodeDepth);

    for (const char* file : {"Deep.csb", "Deeper.csb", "Chain0.csb"}) {
        std::size_t before = errors().size();
        EXPECT_EQ(SceneReader::createNodeWithFile(file), nullptr) << file;
        ASSERT_EQ(errors().size(), before + 1) << file;
        // Only this phrase is compared, because it has to appear both for nodes nested within one
        // file and for files nested in each other.
        EXPECT_NE(errors().back().find("nested deeper than"), std::string::npos) << errors().back();
    }
    stepFrames(1);
}

namespace {

// A PNG's signature and header alone: enough for the loader to know the picture's size.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end: 8 bytes of signature, 4 of chunk length and 4 of chunk name.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5);
    // Four zero bytes fill the place of the chunk's checksum.
    return bytes + std::string(4, '\0');
}

}  // namespace

// Values the engine cannot carry are refused with the file and the place, before anything is built.
TEST_F(SceneReaderErrorsTest, RefusesWhatTheEngineCannotCarry) {
    struct Case {
        const char* what;
        std::string text;
        // Compared as a prefix, so an entry may stop where the rest of the message is checked
        // separately or does not matter.
        std::string error;  // after "scene file "X.csb": "
    };
    const std::string sprite = R"({"root": {"name": "R", "children": [{"class": "Sprite", "name": "S", %s}]}})";
    auto child = [&](const std::string& keys) {
        std::string text = sprite;
        return text.replace(text.find("%s"), 2, keys);
    };
    std::string deepEase = R"({"root": {}, "timeline": {"tracks": [{"actionTag": 1, "property": "rotation",
        "keyframes": [{"frame": 0, "value": 0, "ease": )";
    // An "ease" value made of 100,000 arrays, one inside the other, followed by the brackets that
    // close the keyframe, the track and the file.
    deepEase += std::string(100000, '[') + std::string(100000, ']') + "}]}]}}";
    // The outermost object and the root count too, so children[n] is object n + 3, and
    // children[79998] is the 80,001st, the first past the bound.
    std::string manyChildren = R"({"root": {"children": [{})";
    for (int i = 1; i < 1000000; ++i) manyChildren += ",{}";
    manyChildren += "]}}";
    // Eight values come before the first number: the outermost object, the root, its name, the
    // list of children, the child, its class, its name and the position list. So position[639992]
    // is value 640,001.
    std::string manyNumbers = "0";
    for (int i = 1; i < 1000000; ++i) manyNumbers += ",0";
    std::string tooManyNodes = R"({"root": {"children": [{})";
    // Makes kMaxNodes children, which together with the root is one node too many: children[19999]
    // is the 20,001st.
    for (std::size_t i = 1; i < SceneReader::kMaxNodes; ++i) tooManyNodes += ",{}";
    tooManyNodes += "]}}";
    // 1e39 is past the largest float, about 3.4e38, while 1e308 still fits a double, so it is read
    // as a number first and refused afterwards. 1e6 fits a float but not the range for positions.
    // A root or a layer may not have scale 0, which other nodes may.
    const Case cases[] = {
        {"1e39", child(R"("position": [1e39, 0])"),
         "root.children[0].position[0]: the number 1e+39 is beyond what the engine carries"},
        {"-1e39", child(R"("position": [0, -1e39])"),
         "root.children[0].position[1]: the number -1e+39 is beyond what the engine carries"},
        {"1e308", child(R"("rotation": 1e308)"),
         "root.children[0].rotation: the number 1e+308 is beyond what the engine carries"},
        {"a position far off", child(R"("position": [0, 1e6])"),
         "root.children[0].position: expected [x, y], each within +-100000 points"},
        {"a size too large", child(R"("size": [1e9, 10])"),
         "root.children[0].size: expected [width, height], each from 0 to 100000 points"},
        {"a tiny scale", child(R"("scale": [1, 1e-30])"),
         "root.children[0].scale: expected a number or [x, y], each 0 or from 0.0001 to 10000 (either sign)"},
        {"root scale 0", R"({"root": {"scale": 0}})",
         "root.scale: a root's scale must be from 0.01 to 100 (either sign)"},
        {"root scale 1e-30", R"({"root": {"scale": [1e-30, 1]}})",
         "root.scale: a root's scale must be from 0.01 to 100 (either sign)"},
        {"layer scale 0", R"({"root": {"children": [{"class": "Layer", "scale": 0}]}})",
         "root.children[0].scale: a layer's scale must be from 0.01 to 100 (either sign)"},
        {"a tag past 32 bits", child(R"("tag": 4294967296)"),
         "root.children[0].tag: expected a whole number that fits in 32 bits"},
        {"a 100,000-deep ease", deepEase, "timeline.tracks[0].keyframes[0].ease[0][0][0]"},
        {"1,000,000 children", manyChildren, "root.children[79998]: more than 80000 objects"},
        {"a list of 1,000,000 numbers", child(R"("position": [)" + manyNumbers + "]"),
         "root.children[0].position[639992]: more than 640000 values"},
        {"20,001 nodes", tooManyNodes, "root.children[19999]: more than 20000 nodes in one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("Bad.json", c.text);
        useResourceRoot(dir.path().string());
        // The cases all use the name Bad.csb, so nothing remembered from the previous one may
        // answer for it.
        SceneReader::clearCache();
        std::size_t before = errors().size();
        EXPECT_EQ(SceneReader::createNodeWithFile("Bad.csb"), nullptr);
        ASSERT_EQ(errors().size(), before + 1);
        const std::string said = errors().back();
        // rfind from position 0 succeeds only if the message starts with the expected text.
        EXPECT_EQ(said.rfind("scene file \"Bad.csb\": " + c.error, 0), 0u) << said;
        // Keeps the message short even when the refused value is a million entries long or its
        // path has over a hundred indexes.
        EXPECT_LT(said.size(), 300u) << "a message dumps what it refuses";
        if (c.text == deepEase) {
            // The prefix above covers the start of the path; these two check that its middle is
            // shortened to "..." and that its end and the reason are kept.
            EXPECT_NE(said.find("...][0][0]"), std::string::npos) << said;
            EXPECT_NE(said.find("][0]: values nested deeper than 144 levels"), std::string::npos) << said;
        }
        // Preloading has to refuse the same file, not only the building of nodes.
        EXPECT_FALSE(SceneReader::preloadFile("Bad.csb"));
    }
    stepFrames(1);
}

TEST_F(SceneReaderErrorsTest, RefusesPicturesTooLargeToDecodeTogether) {
    TempDir dir;
    dir.write("huge.png", pngHeader(8000, 8000));  // 244 MiB decoded
    dir.write("big.png", pngHeader(2000, 2000));   // 15 MiB more: past the bound
    dir.write("One.json", R"({"root": {"children": [{"class": "Sprite", "texture": "huge.png"}]}})");
    // The large picture is used twice but must count once: counted twice it would pass 256 MiB at
    // children[1], while the error is expected at children[2], where 244 + 15 = 259 MiB.
    dir.write("Two.json", R"({"root": {"children": [{"class": "Sprite", "texture": "huge.png"},
        {"class": "Sprite", "texture": "huge.png"}, {"class": "Button", "normal": "big.png"}]}})");
    useResourceRoot(dir.path().string());
    ASSERT_NE(SceneReader::createNodeWithFile("One.csb"), nullptr);
    // Counted after the first scene has loaded, so whatever that load logged is left out.
    std::size_t before = errors().size();
    EXPECT_EQ(SceneReader::createNodeWithFile("Two.csb"), nullptr);
    ASSERT_EQ(errors().size(), before + 1);
    EXPECT_EQ(errors().back(),
              "scene file \"Two.csb\": root.children[2].normal: pictures of more than 256 MiB decoded in one scene (at "
              "\"big.png\")");
    stepFrames(1);
}

TEST_F(SceneReaderErrorsTest, MissingPictureIsOneErrorNamingTheNodeThatWantedIt) {
    TempDir dir;
    // Two sprites want the same missing picture and a button wants another, so two lines are
    // expected, the first naming only Wheel, which asked first.
    dir.write("Pics.json", R"({"root": {"name": "R", "children": [
        {"class": "Sprite", "name": "Wheel", "texture": "Gone/wheel.png"},
        {"class": "Sprite", "name": "Spare", "texture": "Gone/wheel.png"},
        {"class": "Button", "name": "Go", "normal": "Gone/go.png"}]}})");
    useResourceRoot(dir.path().string());
    // A missing picture does not fail the load: the scene is still returned.
    ASSERT_NE(SceneReader::createNodeWithFile("Pics.csb"), nullptr);
    std::vector<std::string> pictures;
    // Keeps only lines that start with "picture ", in the order they were logged, so other
    // messages do not affect the comparison.
    for (const LogLine& line : logLines())
        if (line.text.rfind("picture ", 0) == 0) pictures.push_back(line.text);
    const std::vector<std::string> expected{
        "picture not found: Gone/wheel.png (wanted by node \"Wheel\" in \"Pics.csb\")",
        "picture not found: Gone/go.png (wanted by node \"Go\" in \"Pics.csb\")"};
    EXPECT_EQ(pictures, expected);
    stepFrames(1);
}
