/*
 * Tests that registering a reader for a class makes SceneReader build that class from a scene file
 * instead of a plain node. A reader is registered under the class name plus "Reader" and found
 * through ReaderRegistry while a file loads, so registration has to come before the load. The
 * small node classes here stand for game classes that load, fail to initialise, or get registered
 * late.
 */
#include "GameTest.h"
#include "axle/scene/ReaderRegistry.h"
#include "axle/scene/SceneReader.h"
#include "core/ACustomObjectReader.h"

namespace {

class Lamp : public axle::Node {
public:
    bool init() override {
        ++inits;
        return Node::init();
    }
    static inline int inits = 0;
};

class BrokenLamp : public axle::Node {
public:
    // Reports failure on purpose: the loader must then leave the node out of its parent.
    bool init() override { return false; }
};

class Bench : public axle::Node {};

class CustomReaderTest : public vroomly::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The counter is static and outlives a test, so it starts again from 0 whatever ran
        // before.
        Lamp::inits = 0;
    }
};

TEST_F(CustomReaderTest, RegisteringLogsTheClassAndReaderName) {
    ACustomObjectReader<Lamp>::registerReader("Lamp");
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_TRUE(logged("Custom Class: Lamp"));
    EXPECT_TRUE(logged("Reader Name: LampReader"));
    EXPECT_EQ(axle::ReaderRegistry::getReader("LampReader"), ACustomObjectReader<Lamp>::getInstance());
}

TEST_F(CustomReaderTest, ReaderBuildsTheGameClassWithItsEditorProperties) {
    ACustomObjectReader<Lamp>::registerReader("Lamp");
    ACustomObjectReader<BrokenLamp>::registerReader("BrokenLamp");
    axle::RefPtr<axle::Node> street = axle::SceneReader::createNodeWithFile("Readers/Street.csb");
    ASSERT_TRUE(street);

    auto* lamp = street->getChildByName<Lamp*>("Lamp");
    ASSERT_NE(lamp, nullptr);
    // Exactly one: the reader must not initialise the same node twice.
    EXPECT_EQ(Lamp::inits, 1);
    EXPECT_EQ(lamp->getPosition(), axle::Vec2(30, 40));
    EXPECT_FLOAT_EQ(lamp->getScale(), 2);
    EXPECT_EQ(lamp->getTag(), 5);
    EXPECT_NE(lamp->getChildByName("Bulb"), nullptr);
    // A class that fails to initialise gives no node.
    EXPECT_EQ(street->getChildByName("Broken"), nullptr);
}

TEST_F(CustomReaderTest, TwoFilesWithTheSameClassShareOneReader) {
    ACustomObjectReader<Lamp>::registerReader("Lamp");
    axle::RefPtr<axle::Node> street = axle::SceneReader::createNodeWithFile("Readers/Street.csb");
    // Kept from before the second registration, so the comparison below shows that registering
    // again leaves the same reader in place.
    axle::NodeReader* first = axle::ReaderRegistry::getReader("LampReader");
    ACustomObjectReader<Lamp>::registerReader("Lamp");
    axle::RefPtr<axle::Node> park = axle::SceneReader::createNodeWithFile("Readers/Park.csb");
    EXPECT_NE(dynamic_cast<Lamp*>(park->getChildByName("ParkLamp")), nullptr);
    EXPECT_EQ(axle::ReaderRegistry::getReader("LampReader"), first);
    EXPECT_EQ(first, ACustomObjectReader<Lamp>::getInstance());
}

TEST_F(CustomReaderTest, FileLoadedBeforeItsReaderIsRegisteredBuildsNoGameObject) {
    axle::RefPtr<axle::Node> early = axle::SceneReader::createNodeWithFile("Readers/Early.csb");
    // The node does exist, so the null cast on the next line means it has the wrong type, not that
    // it is absent.
    ASSERT_NE(early->getChildByName("Bench"), nullptr);
    EXPECT_EQ(dynamic_cast<Bench*>(early->getChildByName("Bench")), nullptr);

    ACustomObjectReader<Bench>::registerReader("Bench");
    // The same file again: only the registration in between can account for the different type.
    axle::RefPtr<axle::Node> later = axle::SceneReader::createNodeWithFile("Readers/Early.csb");
    EXPECT_NE(dynamic_cast<Bench*>(later->getChildByName("Bench")), nullptr);
}

}  // namespace
