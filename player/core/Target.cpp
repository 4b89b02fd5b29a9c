/*
 * Reads target text and finds the world point it means in a node tree. Target::parse splits off
 * the offset, then takes the rest as a point or, failing that, as a path. resolve uses a point
 * directly; for a path it calls findNode and nodeCentre, and it adds the offset last. No node is
 * remembered between calls, so each resolve works on the tree as it is then.
 */
#include "Target.h"

#include <charconv>
#include <cmath>
#include <deque>

#include "axle/core/Node.h"

namespace vroomly::player {
namespace {

bool parseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a number.
std::optional<axle::Vec2> parsePair(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    axle::Vec2 p;
    if (!parseFloat(text.substr(0, comma), p.x) || !parseFloat(text.substr(comma + 1), p.y)) return std::nullopt;
    return p;
}

// "Play[2]" gives the name Play and index 2, the third match since counting starts at 0; plain
// "Play" means index 0. "[2]", "Play]" and "Play[]" are rejected.
std::optional<Target::Step> parseStep(std::string_view text) {
    Target::Step step;
    auto open = text.find('[');
    if (open == std::string_view::npos) {
        if (text.empty() || text.find(']') != std::string_view::npos) return std::nullopt;
        step.name = text;
        return step;
    }
    // The closing bracket must be confirmed before the next line: for "Play[" the length 5 - 4 - 2
    // would wrap around.
    if (open == 0 || text.back() != ']') return std::nullopt;
    std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, step.index);
    if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    step.name = text.substr(0, open);
    return step;
}

// A box flat in one direction still counts. The first one replaces `box`, since a union with the
// default box would pull in the origin.
void extend(axle::Rect& box, bool& any, const axle::Rect& r) {
    if (r.size.width <= 0 && r.size.height <= 0) return;
    box = any ? box.unionWith(r) : r;
    any = true;
}

void coverVisible(const axle::Node* node, const axle::AffineTransform& toWorld, axle::Rect& box, bool& any) {
    const axle::Size& size = node->getContentSize();
    extend(box, any, toWorld.apply(axle::Rect(0, 0, size.width, size.height)));
    for (axle::Node* child : node->getChildren()) {
        // A hidden child drops its whole subtree. The starting node's own visibility is not
        // checked.
        if (!child->isVisible()) continue;
        coverVisible(child, toWorld * child->getNodeToParentTransform(), box, any);
    }
}

}  // namespace

std::optional<Target> Target::parse(const std::string& text) {
    Target target;
    target.text = text;
    std::string_view body = text;
    // The offset is the last "+DX,DY" that reads as two numbers, so names may hold '+'.
    if (auto plus = body.rfind('+'); plus != std::string_view::npos && plus > 0) {
        // "Play+10,-5" gives the offset 10,-5 and leaves Play; in "A+B" the tail is no pair, so
        // the '+' stays in the name.
        if (auto offset = parsePair(body.substr(plus + 1))) {
            target.offset = *offset;
            body = body.substr(0, plus);
        }
    }
    if (body.empty()) return std::nullopt;
    // Tried before the path, so a node named "3,4" cannot be addressed by that name alone.
    if (auto point = parsePair(body)) {
        target.point = point;
        return target;
    }
    while (true) {
        auto slash = body.find('/');
        auto step = parseStep(body.substr(0, slash));
        // An empty step, as in "A//B" or after a trailing slash, makes the whole target invalid.
        if (!step) return std::nullopt;
        target.path.push_back(*step);
        if (slash == std::string_view::npos) break;
        body = body.substr(slash + 1);
    }
    return target;
}

axle::Node* Target::findNode(axle::Node* root) const {
    if (!root || path.empty()) return nullptr;
    axle::Node* found = nullptr;
    std::size_t seen = 0;
    // The search starts with the root's children, so the root itself never matches.
    std::deque<axle::Node*> queue(root->getChildren().begin(), root->getChildren().end());
    while (!queue.empty() && !found) {
        axle::Node* node = queue.front();
        queue.pop_front();
        // `seen` goes up only when the name matches, so it counts the matches passed so far.
        if (node->getName() == path.front().name && seen++ == path.front().index) found = node;
        for (axle::Node* child : node->getChildren()) queue.push_back(child);
    }
    // There is no backtracking: if the chosen Page has no child Play, "Page/Play" finds nothing
    // even when another Page has one.
    for (std::size_t i = 1; found && i < path.size(); ++i) {
        axle::Node* next = nullptr;
        seen = 0;
        for (axle::Node* child : found->getChildren()) {
            if (child->getName() == path[i].name && seen++ == path[i].index) {
                next = child;
                break;
            }
        }
        found = next;
    }
    return found;
}

std::optional<axle::Vec2> Target::resolve(axle::Node* root) const {
    if (point) return *point + offset;
    axle::Node* node = findNode(root);
    if (!node) return std::nullopt;
    // The offset is added in world space, unaffected by the node's own scale or rotation.
    return nodeCentre(node) + offset;
}

axle::Vec2 nodeCentre(const axle::Node* node) {
    axle::Rect box;
    bool any = false;
    coverVisible(node, node->getNodeToWorldTransform(), box, any);
    if (any) return axle::Vec2(box.getMidX(), box.getMidY());
    const axle::Node* parent = node->getParent();
    // A node's position is given in its parent's space, so the parent converts it; without a
    // parent it is used as it is.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace vroomly::player
