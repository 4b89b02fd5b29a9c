#pragma once
// The editor's custom property string of a node. Every node built from a
// scene file carries one (empty when the file gives none), under kName.

#include <string>

#include "axle/core/Component.h"

namespace axle {

class ExtensionData : public Component {
public:
    static constexpr const char* kName = "ExtensionData";

    static ExtensionData* create(const std::string& customProperty = "");
    // The node's extension data, or null when it has none.
    static ExtensionData* find(const Node* node);

    const std::string& getCustomProperty() const { return _customProperty; }
    void setCustomProperty(const std::string& text) { _customProperty = text; }

private:
    ExtensionData() = default;
    std::string _customProperty;
};

}  // namespace axle
