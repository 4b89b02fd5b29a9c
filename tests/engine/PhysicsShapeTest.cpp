#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "axle/base/Ref.h"
#include "axle/physics/PhysicsShape.h"

namespace {

using axle::Vec2;

// Boxes turned through every degree and odd outlines: every one is built as its hull, and
// building it reads nothing beyond the points it was given (the sanitizer build checks).
TEST(PhysicsShapeTest, PolygonsAreBuiltAsTheirHullWithinTheirPoints) {
    struct Outline {
        const char* name;
        std::vector<Vec2> points;
        float area;
    };
    std::vector<Outline> outlines{
        {"triangle", {{0, 0}, {40, 0}, {0, 30}}, 600},
        // Every point but the leftmost and the rightmost on one side of the line between them.
        {"triangle pointing down", {{0, 0}, {40, 0}, {20, -30}}, 600},
        {"trapezoid", {{0, 0}, {10, 10}, {30, 10}, {40, 0}}, 300},
        {"square with a point inside", {{0, 0}, {0, 10}, {5, 5}, {10, 10}, {10, 0}}, 100},
        {"square with a point on an edge", {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 0}}, 100},
        {"a corner twice", {{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 0}}, 100},
    };
    for (int degrees = 0; degrees < 360; ++degrees) {
        const float a = static_cast<float>(degrees) * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
        std::vector<Vec2> box;
        for (Vec2 p : {Vec2(-30, -12), Vec2(-30, 12), Vec2(30, 12), Vec2(30, -12)})
            box.push_back(Vec2(p.x * c - p.y * s + 7, p.x * s + p.y * c - 3));
        outlines.push_back({"turned box", box, 60 * 24});
    }
    for (const Outline& outline : outlines) {
        SCOPED_TRACE(outline.name);
        axle::PhysicsShape* shape = axle::PhysicsShape::createPolygon(outline.points, axle::PhysicsMaterial());
        ASSERT_NE(shape, nullptr);
        EXPECT_NEAR(shape->getArea(), outline.area, outline.area * 1e-3f);
    }
    axle::AutoreleasePool::shared().drain();
}

}  // namespace
