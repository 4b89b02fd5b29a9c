/*
 * Checks how custom classes named in scene files are built through registered readers. A test
 * registers a reader under the class name plus a suffix, then loads a fixture file; the reader
 * makes the node, applies the record's properties and hands it back, and the children are added
 * afterwards. Other tests cover a class without a reader, a node whose init fails, a reader
 * registered in the middle of a load and a custom root inside a nested file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneTestFixture.h"
#include "axle/core/Scene.h"
#include "axle/scene/ExtensionData.h"
#include "axle/scene/NodeReader.h"
#include "axle/scene/ReaderRegistry.h"
#include "axle/scene/Timeline.h"

using namespace axle;
using axle::testing::SceneTest;

namespace {

// The shape of the game's readers: one lazily made reader per class, building the class and applying the standard step.
template <class T>
class TestReader : public NodeReader {
public:
    // The static is made on the first call and there is one for each T. It lives until the program
    // ends, so its count carries over from test to test.
    static TestReader* getInstance() {
        static TestReader reader;
        return &reader;
    }
    // The count goes up before the node is made, so a failed attempt counts too. When no node
    // results, the properties are skipped and null goes back to the caller.
    Node* createNodeWithRecord(const nlohmann::json& record) override {
        ++built;
        T* node = makeAutoreleased<T>();
        if (node) setPropertiesFromRecord(node, record);
        return node;
    }
    int built = 0;
};

template <class T>
void registerTestReader(const std::string& className) {
    // The suffix is part of the key: a class "TestGhost" is looked up as "TestGhostReader", the
    // name the log shows when no reader is found.
    ReaderRegistry::registerReader(className + ReaderRegistry::kReaderSuffix,
                                   [] { return TestReader<T>::getInstance(); });
}

// Adds nothing to Node; a type of its own lets the dynamic_cast in find tell a reader's node from
// a plain one.
class TestFire : public Node {};
// No test here registers a reader for this class, which makes it the fallback case.
class TestGhost : public Layer {};
class TestInner : public Node {};
class TestOuter : public Node {
public:
    // Like a panel that registers the readers of its own children during its initialisation.
    bool init() override {
        // Runs while the file is being loaded, before this node's children are built, so the
        // reader for a child must be looked up when its turn comes and not once for the whole
        // file.
        registerTestReader<TestInner>("TestInner");
        return Node::init();
    }
};
class TestBroken : public Node {
public:
    // Refusing here leaves the reader without a node to return.
    bool init() override { return false; }
};
class TestPanel : public Layer {};

}  // namespace

using SceneReaderReadersTest = SceneTest;

TEST_F(SceneReaderReadersTest, OneReaderBuildsTheCustomClassInEveryFile) {
    registerTestReader<TestFire>("TestFire");
    registerTestReader<TestFire>("TestFire");  // a later scene registering again changes nothing
    // The reader outlives each test, so the count has to start from zero for the check of exactly
    // two below.
    TestReader<TestFire>::getInstance()->built = 0;

    Node* first = SceneReader::createNodeWithFile("Readers.csb");
    Node* second = SceneReader::createNodeWithFile("Readers2.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    auto* fire1 = find<TestFire>(first, "Fire1");
    ASSERT_NE(fire1, nullptr);
    EXPECT_NE(find<TestFire>(second, "Fire2"), nullptr);
    // One for each file: the same reader object served both loads, and the double registration did
    // not build anything twice.
    EXPECT_EQ(TestReader<TestFire>::getInstance()->built, 2);
    EXPECT_EQ(fire1->getPosition(), Vec2(10, 20));
    EXPECT_EQ(fire1->getTag(), 4);
    EXPECT_EQ(ExtensionData::find(fire1)->getCustomProperty(), "hot");
    EXPECT_NE(find(fire1, "Flame"), nullptr);  // children come after the reader's node
}

// Without a reader the node still appears with its base kind, here a Layer, and its properties.
// The gap is noted in the log but is not an error.
TEST_F(SceneReaderReadersTest, UnregisteredCustomClassIsBuiltAsItsBaseKind) {
    Node* root = SceneReader::createNodeWithFile("Readers.csb");
    ASSERT_NE(root, nullptr);
    Node* ghost = find(root, "Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(dynamic_cast<Layer*>(ghost), nullptr);
    EXPECT_EQ(dynamic_cast<TestGhost*>(ghost), nullptr);
    EXPECT_EQ(ghost->getContentSize(), Size(10, 10));
    bool noted = false;
    // Searches lines of every priority; the empty error list below then shows that the note was
    // logged at a lower one.
    for (const LogLine& line : logLines()) noted |= line.text.find("\"TestGhostReader\"") != std::string::npos;
    EXPECT_TRUE(noted);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneReaderReadersTest, ReaderRegisteredByANodesInitialisationServesItsChildren) {
    registerTestReader<TestOuter>("TestOuter");
    Node* root = SceneReader::createNodeWithFile("Readers.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(find<TestOuter>(root, "Outer"), nullptr);
    EXPECT_NE(find<TestInner>(root, "Outer/Inner"), nullptr);
}

// One failed node must not cost the rest of the tree: its sibling "After" is still built, and its
// own children add no further errors.
TEST_F(SceneReaderReadersTest, NodeThatFailsToInitialiseIsLeftOutWithItsChildren) {
    registerTestReader<TestBroken>("TestBroken");
    Node* root = SceneReader::createNodeWithFile("Readers.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(find(root, "Broken"), nullptr);
    EXPECT_NE(find(root, "After"), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    // The index counts from 0 in the file's children list, so children[3] is the fourth entry.
    EXPECT_EQ(
        errors()[0],
        "scene file \"Readers.csb\": root.children[3]: custom class \"TestBroken\" failed to initialise; no node");
}

TEST_F(SceneReaderReadersTest, InstanceOfAFileWithACustomRootIsTheReadersObject) {
    registerTestReader<TestPanel>("TestPanel");
    // Put on a running scene because the timeline below is driven by stepping frames.
    Node* root = loadOnStage("NestedCustom.csb");
    ASSERT_NE(root, nullptr);
    auto* panel = find<TestPanel>(root, "Panel");
    ASSERT_NE(panel, nullptr);
    // The instance's own placement is applied to the object that the nested file's reader built;
    // no wrapper node stands between them.
    EXPECT_EQ(panel->getPosition(), Vec2(5, 6));
    EXPECT_EQ(panel->getContentSize(), Size(50, 60));  // kept from the nested file's root
    EXPECT_EQ(ExtensionData::find(panel)->getCustomProperty(), "outer");
    EXPECT_NE(find(panel, "Inside"), nullptr);

    // The nested file's root track animates the instance node.
    auto* timeline = dynamic_cast<Timeline*>(panel->getActionByTag(21));
    ASSERT_NE(timeline, nullptr);
    timeline->play("Pop", false);
    stepFrames(10);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 2.0f);
}
