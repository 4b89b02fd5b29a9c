// A scene file: loaded, put on the stage, its timeline played, then dropped.

#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"

// The scene is shared by all inputs in the process, so each run must take its root off again
// before returning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vroomly::fuzz::setUp();
    vroomly::fuzz::writeInput("Fuzz.json", data, size);
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    // A null root means the input gave no scene; a null timeline still leaves the node on stage
    // for the three frames.
    if (axle::Node* root = axle::SceneReader::createNodeWithFile("Fuzz.csb")) {
        scene->addChild(root);
        if (axle::Timeline* timeline = axle::SceneReader::createTimeline("Fuzz.csb")) {
            root->runAction(timeline);
            timeline->playFrom(0, true);
        }
        vroomly::fuzz::stepFrames(3);
        root->removeFromParent();
    }
    vroomly::fuzz::stepFrames(1);
    return 0;
}
