/*
 * Creates the component under a fixed name so that find can fetch it by that name; find accepts a
 * null node and returns null for it.
 */
#include "axle/scene/ExtensionData.h"

#include <new>

#include "axle/core/Node.h"

namespace axle {

ExtensionData* ExtensionData::create(const std::string& customProperty) {
    auto* data = new (std::nothrow) ExtensionData();
    if (!data) return nullptr;
    data->setName(kName);
    data->_customProperty = customProperty;
    data->autorelease();
    return data;
}

ExtensionData* ExtensionData::find(const Node* node) {
    return node ? node->getComponent<ExtensionData>(kName) : nullptr;
}

}  // namespace axle
