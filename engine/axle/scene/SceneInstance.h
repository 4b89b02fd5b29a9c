#pragma once
// Marks the root of a node tree built from a scene file (a loaded file's root
// or a nested instance). Timelines use it to keep to their own file's nodes:
// a timeline of file F does not reach into nodes built from another file, and
// on a node built from F it binds the tracks of F's root.

#include <string>

#include "axle/core/Component.h"

namespace axle {

class SceneInstance : public Component {
public:
    static constexpr const char* kName = "SceneInstance";

    static SceneInstance* create(const std::string& fullPath, int rootActionTag);
    static SceneInstance* find(const Node* node);

    // The resolved path of the file the tree was built from.
    const std::string& getFile() const { return _file; }
    // The action tag of that file's root node.
    int getRootActionTag() const { return _rootActionTag; }

private:
    SceneInstance() = default;
    std::string _file;
    int _rootActionTag = 0;
};

}  // namespace axle
