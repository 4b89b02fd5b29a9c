#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "EngineFixture.h"
#include "axle/physics/ConvexHull.h"
#include "axle/physics/PhysicsShape.h"

namespace axle {
namespace {

// A buffer of `points` points that ends where an unreadable page begins, so a read one point past
// its end faults every time instead of now and then.
class GuardedPoints {
public:
    explicit GuardedPoints(std::size_t points) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t bytes = points * sizeof(cpVect);
        _length = (bytes / page + 2) * page;
        _base = mmap(nullptr, _length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (_base == MAP_FAILED) std::abort();
        char* guard = static_cast<char*>(_base) + _length - page;
        mprotect(guard, page, PROT_NONE);
        _points = reinterpret_cast<cpVect*>(guard - bytes);
    }
    ~GuardedPoints() { munmap(_base, _length); }
    GuardedPoints(const GuardedPoints&) = delete;
    GuardedPoints& operator=(const GuardedPoints&) = delete;
    cpVect* data() const { return _points; }

private:
    void* _base = nullptr;
    std::size_t _length = 0;
    cpVect* _points = nullptr;
};

struct Outline {
    const char* name;
    std::vector<Vec2> points;
    int hull;
};

// Outlines whose leftover points all fall on one side of the first split: the library's partition
// then looks one point past the output.
const Outline kOutlines[] = {
    {"triangle", {Vec2(0, 0), Vec2(5, -5), Vec2(10, 0)}, 3},
    {"quad with a corner inside", {Vec2(0, 0), Vec2(5, -5), Vec2(10, 0), Vec2(5, -1)}, 3},
    {"box", {Vec2(-10, -5), Vec2(-10, 5), Vec2(10, 5), Vec2(10, -5)}, 4},
    {"sheared quad", {Vec2(0, 0), Vec2(4, 30), Vec2(40, 31), Vec2(36, 1)}, 4},
};

TEST(ConvexHullTest, StaysInsideItsScratchBuffer) {
    for (const Outline& outline : kOutlines) {
        SCOPED_TRACE(outline.name);
        // In a child: before the buffer had room for the library's extra read, this faulted.
        EXPECT_EXIT(
            {
                GuardedPoints scratch(hullScratchPoints(outline.points.size()));
                std::exit(convexHull(outline.points, scratch.data()) == outline.hull ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

using ConvexHullShapeTest = testing::EngineTest;

TEST_F(ConvexHullShapeTest, PolygonKeepsTheHullsArea) {
    for (const Outline& outline : kOutlines) {
        SCOPED_TRACE(outline.name);
        PhysicsShape* shape = PhysicsShape::createPolygon(outline.points);
        ASSERT_NE(shape, nullptr);
        EXPECT_GT(shape->getArea(), 0.0f);
    }
}

}  // namespace
}  // namespace axle
