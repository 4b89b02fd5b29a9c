#pragma once
// Builds one node of a scene file from its record. The loader uses a reader
// registered as "<class>Reader" for a node of a custom class; the game's
// readers derive from this one and reuse its standard property step.
//
// Records reach readers already checked against the format
// (docs/scene-format.md), so the property step applies them without failing.

#include <nlohmann/json_fwd.hpp>

namespace axle {

class Node;

class NodeReader {
public:
    virtual ~NodeReader() = default;

    // The standard properties present in the record: name, tag, action tag,
    // position, size, anchor, scale, rotation, visibility, opacity, colour,
    // local z-order, cascade flags. Keys the record lacks leave the node as it is.
    virtual void setPropertiesFromRecord(Node* node, const nlohmann::json& record);
    // Makes the node and applies the standard properties; null when the node fails to initialise.
    // The loader then adds components and children. The default makes a plain node.
    virtual Node* createNodeWithRecord(const nlohmann::json& record);
};

}  // namespace axle
