// A scene file played as a level plays it: loaded onto a stage with a physics world, a body
// on every sized node, its timeline running, touches on its nodes and frames stepped. Loading
// runs on a thread with a small stack, so recursion that only a deep file would take off the
// end of a real stack shows on small inputs.

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFiles.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/input/EventDispatcher.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"

namespace {

// An eighth of a real stack: room for the deepest file the reader takes (64 levels of nodes
// need about 512 KiB under the sanitizers), too little for recursion that has no bound.
constexpr std::size_t kStackBytes = 1024 * 1024;
constexpr std::size_t kMostBodies = 48;
constexpr std::size_t kMostTouches = 6;

void* load(void* out) {
    *static_cast<axle::Node**>(out) = axle::SceneReader::createNodeWithFile("Play.csb");
    return nullptr;
}

axle::Node* loadOnSmallStack() {
    axle::Node* root = nullptr;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackBytes);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, load, &root) == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return root;
}

void collect(axle::Node* node, std::vector<axle::Node*>& nodes) {
    nodes.push_back(node);
    for (axle::Node* child : node->getChildren()) collect(child, nodes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vroomly::fuzz::setUp();
    vroomly::fuzz::writeInput("Play.json", data, size);
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    axle::PhysicsWorld::attachTo(scene);
    axle::Node* root = loadOnSmallStack();
    if (root) {
        scene->addChild(root);
        if (axle::Timeline* timeline = axle::SceneReader::createTimeline("Play.csb")) {
            root->runAction(timeline);
            timeline->playFrom(0, true);
        }
        std::vector<axle::Node*> nodes;
        collect(root, nodes);
        std::size_t bodies = 0;
        for (axle::Node* node : nodes) {
            const axle::Size box = node->getContentSize();
            if (box.width < 1 || box.height < 1 || axle::PhysicsBody::of(node) || bodies == kMostBodies) continue;
            if (axle::PhysicsBody* body = axle::PhysicsBody::createBox(box)) {
                body->setDynamic(bodies % 2 == 0);
                node->addComponent(body);
                ++bodies;
            }
        }
        vroomly::fuzz::stepFrames(2);
        axle::EventDispatcher* touches = axle::Engine::getInstance()->getEventDispatcher();
        for (std::size_t i = 0; i < nodes.size() && i < kMostTouches; ++i) {
            axle::Node* node = nodes[(i * 7919) % nodes.size()];
            const axle::Size box = node->getContentSize();
            const axle::Vec2 at = node->convertToWorldSpace(axle::Vec2(box.width / 2, box.height / 2));
            touches->touchBegan(1, at);
            vroomly::fuzz::stepFrames(1);
            touches->touchMoved(1, at + axle::Vec2(12, -8));
            touches->touchEnded(1, at + axle::Vec2(12, -8));
            vroomly::fuzz::stepFrames(1);
        }
        vroomly::fuzz::stepFrames(3);
        root->removeFromParentAndCleanup(true);
    }
    vroomly::fuzz::stepFrames(1);
    return 0;
}
