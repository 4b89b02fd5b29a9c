/*
 * Creates the mark that ties a tree to its source file, under one fixed name so that find can tell
 * whether a node is such a root.
 */
#include "axle/scene/SceneInstance.h"

#include <new>

#include "axle/core/Node.h"

namespace axle {

SceneInstance* SceneInstance::create(const std::string& fullPath, int rootActionTag) {
    auto* mark = new (std::nothrow) SceneInstance();
    if (!mark) return nullptr;
    mark->setName(kName);
    mark->_file = fullPath;
    mark->_rootActionTag = rootActionTag;
    mark->autorelease();
    return mark;
}

SceneInstance* SceneInstance::find(const Node* node) {
    return node ? node->getComponent<SceneInstance>(kName) : nullptr;
}

}  // namespace axle
