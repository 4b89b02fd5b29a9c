#pragma once
// Where a script command acts: a point in design points (origin bottom-left) or
// a path of node names, either one optionally followed by an offset "+DX,DY".
//
// A path's first name is searched at any depth of the running scene, breadth
// first in child order; each next name among the previous node's direct
// children. "Name[k]" takes the k-th match, hidden nodes included.

#include <optional>
#include <string>
#include <vector>

#include "axle/base/Geometry.h"

namespace axle {
class Node;
}

namespace vroomly::player {

struct Target {
    struct Step {
        std::string name;
        std::size_t index = 0;
        bool operator==(const Step&) const = default;
    };

    std::string text;  // as written in the script
    std::optional<axle::Vec2> point;
    std::vector<Step> path;
    axle::Vec2 offset;

    // Null when the text is not a well-formed target.
    static std::optional<Target> parse(const std::string& text);

    // The node the path names in `root`'s tree, or null (always null for a point).
    axle::Node* findNode(axle::Node* root) const;
    // The point the command acts on, or nothing when the path matches nothing.
    std::optional<axle::Vec2> resolve(axle::Node* root) const;
};

// The centre of the world-space box covering the node and its visible descendants,
// or the node's own world position when that box is empty.
axle::Vec2 nodeCentre(const axle::Node* node);

}  // namespace vroomly::player
