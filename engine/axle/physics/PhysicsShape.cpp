/*
 * Builds solver shapes for circles, convex polygons and segments, and refits them when the node's
 * scale changes. Each factory stores its geometry in unscaled body space, then initShape makes the
 * solver shape and derives area and centroid; unusable input ends in null. That stored geometry
 * stays the source for later work: applyScale recomputes from it, so repeated rescaling adds up no
 * error, while area and moment ignore the scale. The masks are plain fields here, read by the two
 * pair tests and not handed to the solver.
 */
#include "axle/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "axle/core/Node.h"
#include "axle/physics/PhysicsBody.h"

namespace axle {
namespace {

cpVect toCp(Vec2 v) { return cpv(v.x, v.y); }

Vec2 fromCp(cpVect v) { return Vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

// Ends every factory: a failed shape is released rather than returned, and a good one is
// autoreleased, so a caller that wants to keep it must retain it.
PhysicsShape* finish(PhysicsShape* shape, bool ok) {
    if (!ok) {
        shape->release();
        return nullptr;
    }
    shape->autorelease();
    return shape;
}

// A node whose scale animates rescales its polygons every frame: one outline buffer serves
// them all (the solver copies the points).
std::vector<cpVect>& scaledOutline() {
    static std::vector<cpVect> verts;
    return verts;
}

}  // namespace

PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    auto* shape = new (std::nothrow) PhysicsShape();
    if (!shape) return nullptr;
    shape->_radius = radius;
    shape->_offset = offset;
    return finish(shape, radius > 0 && shape->initShape(Kind::Circle, material));
}

// Goes through the polygon path, so a box with zero width or height has no hull of three corners
// and gives null. A 40 by 20 box at offset (5, 0) spans (-15, -10) to (25, 10).
PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& material, Vec2 offset) {
    float w = size.width / 2, h = size.height / 2;
    return createPolygon({Vec2(-w, -h), Vec2(-w, h), Vec2(w, h), Vec2(w, -h)}, material, offset);
}

PhysicsShape* PhysicsShape::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material,
                                          Vec2 offset) {
    auto* shape = new (std::nothrow) PhysicsShape();
    if (!shape) return nullptr;
    shape->_offset = offset;
    // The offset is baked into the points here, so later polygon code must not add _offset again.
    for (Vec2 p : points) shape->_points.push_back(p + offset);
    return finish(shape, points.size() >= 3 && shape->initShape(Kind::Polygon, material));
}

PhysicsShape* PhysicsShape::createSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material, float border) {
    auto* shape = new (std::nothrow) PhysicsShape();
    if (!shape) return nullptr;
    shape->_points = {a, b};
    shape->_radius = border / 2;
    return finish(shape, a != b && shape->initShape(Kind::Segment, material));
}

// The solver shape is made without a body. A false return may leave fields partly filled, so the
// caller must discard the shape.
bool PhysicsShape::initShape(Kind kind, const PhysicsMaterial& material) {
    _kind = kind;
    _material = material;
    switch (kind) {
        case Kind::Circle:
            _cp = cpCircleShapeNew(nullptr, _radius, toCp(_offset));
            _area = static_cast<float>(cpAreaForCircle(0, _radius));
            _centroid = _offset;
            break;
        case Kind::Polygon: {
            // One slot more than the points: the solver's hull reads one element past the last point
            // when all but the two extreme points lie on one side of the line between them.
            std::vector<cpVect> in, hull(_points.size() + 1);
            for (Vec2 p : _points) in.push_back(toCp(p));
            // The hull comes back counter-clockwise, the winding the raw polygon constructor
            // expects, without inner or collinear points. A square with a fifth point at its
            // middle gives 4; three points on one line give 2 and are refused.
            int count = cpConvexHull(static_cast<int>(in.size()), in.data(), hull.data(), nullptr, 0.0);
            if (count < 3) return false;
            hull.resize(static_cast<std::size_t>(count));
            for (cpVect v : hull) _hull.push_back(fromCp(v));
            _cp = cpPolyShapeNewRaw(nullptr, count, hull.data(), 0.0);
            _area = static_cast<float>(cpAreaForPoly(count, hull.data(), 0.0));
            _centroid = fromCp(cpCentroidForPoly(count, hull.data()));
            break;
        }
        case Kind::Segment:
            _cp = cpSegmentShapeNew(nullptr, toCp(_points[0]), toCp(_points[1]), _radius);
            _area = static_cast<float>(cpAreaForSegment(toCp(_points[0]), toCp(_points[1]), _radius));
            _centroid = (_points[0] + _points[1]) / 2;
            break;
    }
    if (!_cp) return false;
    // Lets code holding only the solver's shape get back to this object.
    cpShapeSetUserData(_cp, this);
    cpShapeSetElasticity(_cp, material.restitution);
    cpShapeSetFriction(_cp, material.friction);
    return true;
}

// _cp is still null when a factory refused its input before initShape ran. Freeing does not take a
// shape out of a space, so that must have happened earlier.
PhysicsShape::~PhysicsShape() {
    if (_cp) cpShapeFree(_cp);
}

Node* PhysicsShape::getNode() const { return _body ? _body->getNode() : nullptr; }

// One flag covers all three masks: setting any of them marks the whole set as the shape's own.
void PhysicsShape::setCategoryBitmask(int bitmask) {
    _category = bitmask;
    _ownMasks = true;
}

void PhysicsShape::setCollisionBitmask(int bitmask) {
    _collision = bitmask;
    _ownMasks = true;
}

void PhysicsShape::setContactTestBitmask(int bitmask) {
    _contactTest = bitmask;
    _ownMasks = true;
}

// Both directions must match. Category 1 with collision 2 meets category 2 with collision 1;
// change the latter's collision to 4 and 1 & 4 is 0, so they pass through.
bool PhysicsShape::collidesWith(const PhysicsShape& other) const {
    return (_category & other._collision) != 0 && (other._category & _collision) != 0;
}

// The contact-test mask starts at 0, so a pair goes unreported until both shapes have set theirs.
bool PhysicsShape::reportsContactWith(const PhysicsShape& other) const {
    return (_category & other._contactTest) != 0 && (other._category & _contactTest) != 0;
}

// Taken about the body origin, not the centroid, so moments of several shapes can be summed. A
// circle of mass 2, radius 10 and offset (3, 4) gives 2 * (100 / 2 + 25) = 150.
float PhysicsShape::momentAtOrigin(float mass) const {
    switch (_kind) {
        case Kind::Circle:
            return static_cast<float>(cpMomentForCircle(mass, 0, _radius, toCp(_offset)));
        case Kind::Polygon: {
            std::vector<cpVect> hull;
            for (Vec2 p : _hull) hull.push_back(toCp(p));
            return static_cast<float>(cpMomentForPoly(mass, static_cast<int>(hull.size()), hull.data(), cpvzero, 0));
        }
        case Kind::Segment:
            return static_cast<float>(cpMomentForSegment(mass, toCp(_points[0]), toCp(_points[1]), _radius));
    }
    return 0;
}

void PhysicsShape::applyScale(float sx, float sy) {
    if (sx == _scaleX && sy == _scaleY) return;
    _scaleX = sx;
    _scaleY = sy;
    auto scaled = [&](Vec2 p) { return cpv(p.x * sx, p.y * sy); };
    // A circle cannot become an ellipse, so the radius takes the mean of both scales: at 2 by 1,
    // radius 10 becomes 15. Absolute values keep it from going negative under mirroring.
    float radiusScale = (std::fabs(sx) + std::fabs(sy)) / 2;
    switch (_kind) {
        case Kind::Circle:
            cpCircleShapeSetRadius(_cp, _radius * radiusScale);
            cpCircleShapeSetOffset(_cp, scaled(_offset));
            break;
        case Kind::Polygon: {
            std::vector<cpVect>& verts = scaledOutline();
            // The shared buffer still holds the previous polygon's corners.
            verts.clear();
            for (Vec2 p : _hull) verts.push_back(scaled(p));
            // A mirroring scale turns the winding round; the solver wants it counter-clockwise.
            if (sx * sy < 0) std::reverse(verts.begin(), verts.end());
            cpPolyShapeSetVertsRaw(_cp, static_cast<int>(verts.size()), verts.data());
            break;
        }
        case Kind::Segment:
            cpSegmentShapeSetEndpoints(_cp, scaled(_points[0]), scaled(_points[1]));
            cpSegmentShapeSetRadius(_cp, _radius * radiusScale);
            break;
    }
}

}  // namespace axle
