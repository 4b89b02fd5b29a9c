/*
 * Loads a scene file once and turns mismatches with the caller's expectations into GoogleTest
 * failures, without stopping the test. Named lookups go through find, which walks the path with
 * nodeAtPath and reports a missing node itself. The checks built on it just return on null, so one
 * missing node gives one failure. If the file gave no root, the constructor has already said so,
 * and checks that start from the root stay silent.
 */
#include "SceneContract.h"

#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/scene/AudioComponent.h"
#include "axle/scene/ExtensionData.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/ImageView.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"

namespace vroomly::testing {

axle::Node* nodeAtPath(axle::Node* from, const std::string& path) {
    axle::Node* node = from;
    std::size_t start = 0;
    while (node && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        node = node->getChildByName(path.substr(start, end - start));
        // Skips the slash, or moves past the end after the last name, which ends the loop. For
        // "Panel/Star1", 11 characters long, the first round takes 0 to 5 and sets start to 6; the
        // second ends at 11 and sets start to 12.
        start = end + 1;
    }
    return node;
}

SceneContract::SceneContract(std::string file) : _file(std::move(file)) {
    std::vector<std::string> errors;
    // The recorder holds a reference to the local list, so it has to be removed before the
    // constructor returns. Removing it straight after the load also keeps later errors from being
    // blamed on this file.
    int recorder = axle::log::addRecorder([&errors](const axle::LogLine& line) {
        if (line.priority == axle::LogPriority::Error) errors.push_back(line.text);
    });
    _root = axle::SceneReader::createNodeWithFile(_file);
    axle::log::removeRecorder(recorder);
    if (!_root) ADD_FAILURE() << _file << " does not load";
    for (const std::string& error : errors) ADD_FAILURE() << _file << " logs an error while loading: " << error;
}

axle::Node* SceneContract::find(const std::string& path, axle::Node* from) const {
    if (!from) from = _root.get();
    // No failure here: without a root, the constructor has already reported that the file does not
    // load.
    if (!from) return nullptr;
    axle::Node* node = nodeAtPath(from, path);
    if (!node) ADD_FAILURE() << where(path, from) << " is missing";
    return node;
}

std::string SceneContract::where(const std::string& path, axle::Node* from) const {
    std::string out = _file + ": ";
    // The start node is named only when it is not the root. Path "Sound" below a node "Level1"
    // reads Level1/"Sound" after the file name.
    if (from && from != _root.get()) out += from->getName() + "/";
    return out + (path.empty() ? "(root)" : "\"" + path + "\"");
}

void SceneContract::expectSound(const std::string& path, const std::string& name, axle::Node* from) const {
    // The component sits on a child that bears the sound's name. With "Panel/Star1" and "stars"
    // the owner is "Panel/Star1/stars"; an empty path gives just the name, with no leading slash.
    axle::Node* owner = find(path.empty() ? name : path + "/" + name, from);
    if (!owner) return;
    auto* audio = owner->getComponent<axle::AudioComponent>(name);
    if (!audio) {
        ADD_FAILURE() << where(path, from) << ": \"" << name << "\" has no audio component \"" << name << "\"";
        return;
    }
    EXPECT_TRUE(axle::FileSystem::getInstance()->isFileExist(audio->getFile()))
        << where(path, from) << ": sound \"" << audio->getFile() << "\" is not shipped";
}

void SceneContract::expectCustomProperty(const std::string& path, const std::string& value, axle::Node* from) const {
    axle::Node* node = find(path, from);
    if (!node) return;
    const axle::ExtensionData* data = axle::ExtensionData::find(node);
    // A node without extension data is compared as a readable text, so the failure message tells
    // it apart from a node whose property is empty.
    EXPECT_EQ(data ? data->getCustomProperty() : std::string("(no extension data)"), value) << where(path, from);
}

void SceneContract::expectVisible(const std::string& path, bool visible, axle::Node* from) const {
    if (axle::Node* node = find(path, from)) {
        EXPECT_EQ(node->isVisible(), visible) << where(path, from);
    }
}

void SceneContract::expectFilesShipped() const {
    if (!_root) return;
    // A null texture means there is no picture to check. One with an empty full path was asked for
    // but not found.
    auto shipped = [this](const axle::Node* node, const axle::Texture* picture) {
        if (picture && picture->getFullPath().empty())
            ADD_FAILURE() << _file << ": " << node->describe() << " shows \"" << picture->getPath()
                          << "\", which is not shipped";
    };
    std::vector<axle::Node*> nodes = descendantsOf<axle::Node>(_root.get());
    // descendantsOf leaves out its starting node, so the root is added by hand.
    nodes.push_back(_root.get());
    for (axle::Node* node : nodes) {
        // The casts are not chained with else, so a node that is of several of these kinds has all
        // its pictures checked.
        if (auto* sprite = dynamic_cast<axle::Sprite*>(node)) shipped(node, sprite->getTexture());
        if (auto* image = dynamic_cast<axle::ImageView*>(node)) shipped(node, image->getTexture());
        if (auto* particles = dynamic_cast<axle::ParticleSystem*>(node)) shipped(node, particles->getTexture());
        if (auto* button = dynamic_cast<axle::Button*>(node)) {
            shipped(node, button->getNormalTexture());
            shipped(node, button->getPressedTexture());
            shipped(node, button->getDisabledTexture());
        }
        if (auto* box = dynamic_cast<axle::CheckBox*>(node)) {
            shipped(node, box->getBoxTexture());
            shipped(node, box->getMarkTexture());
        }
        // Sounds hang on components, so they are looked for on nodes of any kind.
        for (axle::Component* component : node->getComponents()) {
            auto* audio = dynamic_cast<axle::AudioComponent*>(component);
            if (audio && !axle::FileSystem::getInstance()->isFileExist(audio->getFile()))
                ADD_FAILURE() << _file << ": " << node->describe() << " plays \"" << audio->getFile()
                              << "\", which is not shipped";
        }
    }
}

}  // namespace vroomly::testing
