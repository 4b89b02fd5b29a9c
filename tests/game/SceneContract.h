#pragma once
// Checks a shipped scene file against what the game's code looks up in it: names,
// kinds, custom classes, sounds, custom properties and visibility. Every check adds a
// GoogleTest failure naming the file and the node's path and carries on, so one run
// lists everything a file lacks.
//
//     registerMyReaders();                      // custom classes come from their readers
//     SceneContract menu("MenuScene.csb");
//     auto* pages = menu.expect<axle::PageView>("ScrollMenu");
//     menu.expectSound("", "btn");
//     menu.expectFilesShipped();

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axle/base/Ref.h"
#include "axle/core/Node.h"

namespace vroomly::testing {

// The node at a path of child names ("settingsLayer/Level1/Sound") below `from`; "" is
// `from` itself. Page view pages are children too. Null when any step is missing.
axle::Node* nodeAtPath(axle::Node* from, const std::string& path);

// Every descendant of `from` (itself excluded) that is a T, depth first.
template <class T>
std::vector<T*> descendantsOf(axle::Node* from) {
    std::vector<T*> found;
    for (axle::Node* child : from->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        for (T* below : descendantsOf<T>(child)) found.push_back(below);
    }
    return found;
}

class SceneContract {
public:
    // Loads the file with the scene reader. Register the readers of the file's custom
    // classes first. A file that gives no node, or logs an error while loading, fails.
    explicit SceneContract(std::string file);

    const std::string& file() const { return _file; }
    axle::Node* root() const { return _root.get(); }
    bool loaded() const { return static_cast<bool>(_root); }

    // The node at `path` below `from` (the root when null) as a T; a failure and null when
    // it is missing or of another kind.
    template <class T = axle::Node>
    T* expect(const std::string& path, axle::Node* from = nullptr) const {
        axle::Node* node = find(path, from);
        if (!node) return nullptr;
        auto* typed = dynamic_cast<T*>(node);
        if (!typed) ADD_FAILURE() << where(path, from) << " is a " << node->describe() << ", not the kind expected";
        return typed;
    }
    // The child `name` of the node at `path` carries an audio component also named `name`
    // whose file is shipped (how the game's sounds are found).
    void expectSound(const std::string& path, const std::string& name, axle::Node* from = nullptr) const;
    void expectCustomProperty(const std::string& path, const std::string& value, axle::Node* from = nullptr) const;
    void expectVisible(const std::string& path, bool visible, axle::Node* from = nullptr) const;
    // Every picture (sprites, image views, buttons, check boxes, particles) and every sound
    // of the file resolves to a file in the search paths.
    void expectFilesShipped() const;

private:
    axle::Node* find(const std::string& path, axle::Node* from) const;
    std::string where(const std::string& path, axle::Node* from) const;

    std::string _file;
    axle::RefPtr<axle::Node> _root;
};

}  // namespace vroomly::testing
