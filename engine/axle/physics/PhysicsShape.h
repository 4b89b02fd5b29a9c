#pragma once
// A collision shape of a physics body: a circle, a convex polygon or a segment.
//
// Geometry is in body space: design points, y up, the origin at the body's node's anchor
// point, before the node's world scale (the solver's copy is rescaled when that scale
// changes). A shape belongs to at most one body, which retains it.
//
// Pairing: two shapes collide when each one's category shares a bit with the other's
// collision mask; their contact is reported when each one's category shares a bit with
// the other's contact-test mask (see PhysicsWorld). Masks may change at any time, also
// from contact callbacks; the change acts on the next solver step.

#include <vector>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"
#include "axle/physics/PhysicsMaterial.h"

struct cpShape;

namespace axle {

class Node;
class PhysicsBody;

class PhysicsShape : public Ref {
public:
    enum class Kind { Circle, Polygon, Segment };

    static PhysicsShape* createCircle(float radius, const PhysicsMaterial& material = {}, Vec2 offset = {});
    // An axis-aligned box centred on `offset`.
    static PhysicsShape* createBox(const Size& size, const PhysicsMaterial& material = {}, Vec2 offset = {});
    // A convex polygon through `points` moved by `offset`; a concave outline collides as its hull.
    static PhysicsShape* createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material = {},
                                       Vec2 offset = {});
    // A segment from `a` to `b`, `border` points thick with round ends.
    static PhysicsShape* createSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material = {}, float border = 1);
    ~PhysicsShape() override;

    Kind getKind() const { return _kind; }
    // Null until the shape is added to a body.
    PhysicsBody* getBody() const { return _body; }
    // The node of the shape's body, or null.
    Node* getNode() const;
    const PhysicsMaterial& getMaterial() const { return _material; }

    // Polygon corners or segment ends as given (offset applied); empty for a circle.
    const std::vector<Vec2>& getPoints() const { return _points; }
    // Circle radius, or half the segment's border; 0 for a polygon.
    float getRadius() const { return _radius; }
    // The offset the shape was made with (a circle's centre).
    Vec2 getOffset() const { return _offset; }
    // Centre of the area, in body space.
    Vec2 getCenter() const { return _centroid; }
    float getArea() const { return _area; }
    // Density times area: what the shape adds to its body's mass.
    float getMass() const { return _material.density * _area; }

    // A shape added to a body takes the body's masks unless its own were set here;
    // the body's setters overwrite the masks of all its shapes.
    int getCategoryBitmask() const { return _category; }
    void setCategoryBitmask(int bitmask);
    int getCollisionBitmask() const { return _collision; }
    void setCollisionBitmask(int bitmask);
    int getContactTestBitmask() const { return _contactTest; }
    void setContactTestBitmask(int bitmask);
    // Whether the masks allow the pair to collide / to be reported.
    bool collidesWith(const PhysicsShape& other) const;
    bool reportsContactWith(const PhysicsShape& other) const;

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

public:
    PhysicsShape() = default;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    bool initShape(Kind kind, const PhysicsMaterial& material);
    // Moment of inertia about the body origin for the given mass.
    float momentAtOrigin(float mass) const;
    // Rebuilds the solver's geometry for the node's world scale.
    void applyScale(float sx, float sy);

    Kind _kind = Kind::Circle;
    PhysicsMaterial _material;
    std::vector<Vec2> _points;
    std::vector<Vec2> _hull;
    float _radius = 0;
    Vec2 _offset;
    Vec2 _centroid;
    float _area = 0;
    float _scaleX = 1, _scaleY = 1;
    int _category = ~0, _collision = ~0, _contactTest = 0;
    bool _ownMasks = false;
    bool _inSpace = false;
    int _tag = 0;
    PhysicsBody* _body = nullptr;
    cpShape* _cp = nullptr;
};

}  // namespace axle
