#pragma once
// The construction level on the shipped content, with the readers start-up registers. Drags
// go from a panel picture to a place in world points; pieces on the site are the children
// of "ConstructionSceneBg" named "Node".

#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "axle/base/Geometry.h"

class BlueJeep;
class ConstructionScene;

namespace vroomly::testing {

class ConstructionTest : public ShippedContentTest {
protected:
    // Above the middle of the foundation, clear of every button, at every screen shape.
    static constexpr axle::Vec2 kOnSite{330, 300};

    void SetUp() override;

    // Runs a fresh level; it enters at once.
    ConstructionScene* startLevel();
    ConstructionScene* level() const;
    BlueJeep* jeep() const;

    // Finger `id` down on the panel picture, moved in a few frames to `to`; not lifted.
    void dragOutOfPanel(const std::string& picture, axle::Vec2 to, int id = 0);
    // dragOutOfPanel, lifted at `to`.
    void dropFromPanel(const std::string& picture, axle::Vec2 to, int id = 0);
    // The piece being dragged out of the panel, or null.
    axle::Node* draggedPiece() const;
    std::vector<axle::Node*> placedPieces() const;
    // Presses (touch began) and lifts a button of the scene node.
    void press(const std::string& button);
};

}  // namespace vroomly::testing
