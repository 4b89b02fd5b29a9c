/*
 * Copies the standard properties of a checked record onto a node, touching only those whose key is
 * present. A game's reader can override the creation and still call the property step.
 */
#include "axle/scene/NodeReader.h"

#include <nlohmann/json.hpp>

#include "axle/core/Node.h"
#include "axle/scene/RecordValues.h"

namespace axle {

void NodeReader::setPropertiesFromRecord(Node* node, const nlohmann::json& r) {
    // Lets createNodeWithRecord pass on a failed create without a test of its own.
    if (!node) return;
    std::string name;
    int integer = 0;
    float number = 0;
    bool flag = false;
    Vec2 vec;
    Size size;
    Color3B color;
    if (record::get(r, "name", name)) node->setName(name);
    if (record::get(r, "tag", integer)) node->setTag(integer);
    if (record::get(r, "actionTag", integer)) node->setActionTag(integer);
    if (record::get(r, "size", size)) node->setContentSize(size);
    if (record::get(r, "anchor", vec)) node->setAnchorPoint(vec);
    if (record::get(r, "position", vec)) node->setPosition(vec);
    // A scale is either a pair or one number for both axes; the pair getter refuses a plain
    // number, which then falls to the second test.
    if (record::get(r, "scale", vec))
        node->setScale(vec.x, vec.y);
    else if (record::get(r, "scale", number))
        node->setScale(number);
    if (record::get(r, "rotation", number)) node->setRotation(number);
    if (record::get(r, "visible", flag)) node->setVisible(flag);
    if (record::get(r, "cascadeOpacity", flag)) node->setCascadeOpacityEnabled(flag);
    if (record::get(r, "cascadeColor", flag)) node->setCascadeColorEnabled(flag);
    // The cast keeps the low eight bits, so 256 would become 0; the range check has to come before
    // this.
    if (record::get(r, "opacity", integer)) node->setOpacity(static_cast<std::uint8_t>(integer));
    if (record::get(r, "color", color)) node->setColor(color);
    if (record::get(r, "zOrder", integer)) node->setLocalZOrder(integer);
}

Node* NodeReader::createNodeWithRecord(const nlohmann::json& record) {
    Node* node = Node::create();
    setPropertiesFromRecord(node, record);
    return node;
}

}  // namespace axle
