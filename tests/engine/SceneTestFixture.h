#pragma once
// Scene-file tests: the resource root is tests/fixtures/scenes and no file is remembered between tests.

#include <sstream>
#include <string>

#include "EngineFixture.h"
#include "axle/core/Node.h"
#include "axle/platform/FileSystem.h"
#include "axle/scene/SceneReader.h"

namespace axle::testing {

class SceneTest : public EngineTest {
protected:
    static inline const std::string kScenes = std::string(VROOMLY_FIXTURES_DIR) + "/scenes";

    void SetUp() override {
        EngineTest::SetUp();
        useResourceRoot(kScenes);
    }
    void TearDown() override {
        useResourceRoot("");
        EngineTest::TearDown();
    }
    void useResourceRoot(const std::string& root) {
        FileSystem::getInstance()->setResourceRoot(root);
        FileSystem::getInstance()->setSearchPaths({});
        SceneReader::clearCache();
    }

    // Loads a file and puts its root on a running scene.
    Node* loadOnStage(const std::string& file) {
        Node* root = SceneReader::createNodeWithFile(file);
        if (root) runScene()->addChild(root);
        return root;
    }

    // A descendant by a path of names ("Level1/Sound"); null when a step is missing.
    template <class T = Node>
    static T* find(Node* from, const std::string& path) {
        std::stringstream steps(path);
        std::string name;
        Node* node = from;
        while (node && std::getline(steps, name, '/')) node = node->getChildByName(name);
        return dynamic_cast<T*>(node);
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const LogLine& line : logLines())
            if (line.priority == LogPriority::Error) out.push_back(line.text);
        return out;
    }
};

}  // namespace axle::testing
