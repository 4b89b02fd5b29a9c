#include <algorithm>
#include <string>
#include <vector>

#include "ScreenSizes.h"
#include "ShippedContentTest.h"
#include "ShippedScenes.h"
#include "axle/core/Engine.h"
#include "axle/input/TouchArea.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/Widget.h"

namespace {

using vroomly::testing::ScreenSize;

using Level = vroomly::testing::ShippedScene;
constexpr auto& kLevels = vroomly::testing::kShippedScenes;

// A screen and, where the host knows it, its physical height.
struct Screen {
    ScreenSize size;
    float millimetres;  // 0: unknown
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.size.name << " (" << screen.size.width << "x" << screen.size.height << ", " << screen.millimetres
         << " mm)";
}

// The four shapes with their size unknown, and a 6.5-inch 2400x1080 phone (67.8 mm high),
// where 100 points are 10.6 mm.
const Screen kScreens[] = {
    {vroomly::testing::kScreenSizes[0], 0}, {vroomly::testing::kScreenSizes[1], 0},
    {vroomly::testing::kScreenSizes[2], 0}, {vroomly::testing::kScreenSizes[3], 0},
    {{"Phone65inch", 2400, 1080}, 67.8f},
};

constexpr float kMinGap = 30;

float gapBetween(const axle::Rect& a, const axle::Rect& b) {
    const float dx = std::max({a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX(), 0.0f});
    const float dy = std::max({a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY(), 0.0f});
    return std::max(dx, dy);
}

bool inGameMenu(const axle::Node* node) {
    for (const axle::Node* p = node; p; p = p->getParent())
        if (p->getName() == "GameMenuLayer") return true;
    return false;
}

class TouchAreaTest : public vroomly::testing::ShippedContentTest,
                      public ::testing::WithParamInterface<std::tuple<Level, Screen>> {
protected:
    void startLevel() {
        const auto& [level, screen] = GetParam();
        useScreen(screen.size);
        engine()->getView()->setPhysicalHeight(screen.millimetres);
        registerShellReaders();
        run(level.create());
        stepFrames(120);
    }

    // Every button and switch the child can press now.
    std::vector<axle::Widget*> targets() const {
        std::vector<axle::Widget*> found;
        std::vector<axle::Node*> open{engine()->getRunningScene()};
        while (!open.empty()) {
            axle::Node* node = open.back();
            open.pop_back();
            for (axle::Node* child : node->getChildren()) open.push_back(child);
            auto* widget = dynamic_cast<axle::Widget*>(node);
            const bool pressable = dynamic_cast<axle::Button*>(node) || dynamic_cast<axle::CheckBox*>(node);
            if (widget && pressable && widget->isEnabled() && widget->isTouchEnabled() && widget->isVisibleInTree())
                found.push_back(widget);
        }
        return found;
    }

    // Whether a finger put down at the point is taken by the widget (it lights), lifted far
    // away so that nothing is pressed.
    bool takes(axle::Widget* widget, axle::Vec2 point) {
        touchDown(point);
        const bool lit = widget->isHighlighted();
        const axle::Size visible = engine()->getVisibleSize();
        const axle::Rect box = widget->getWorldRect();
        touchUp(axle::Vec2(box.getMidX() < visible.width / 2 ? visible.width - 2 : 2,
                           box.getMidY() < visible.height / 2 ? visible.height - 2 : 2));
        stepFrames(1);
        return lit;
    }
};

TEST_P(TouchAreaTest, EveryButtonAnswersAFingerAroundItsPicture) {
    startLevel();
    const float millimetresPerPoint = engine()->getView()->getMillimetresPerPoint();
    const float least =
        std::max(axle::kMinTouchSide, millimetresPerPoint > 0 ? axle::kMinTouchMillimetres / millimetresPerPoint : 0);
    const std::vector<axle::Widget*> all = targets();
    ASSERT_FALSE(all.empty());
    const axle::Size visible = engine()->getVisibleSize();
    for (axle::Widget* widget : all) {
        const axle::Rect picture = widget->getWorldRect();
        const axle::Rect area = widget->getTouchArea();
        EXPECT_GE(area.size.width + 0.01f, least) << widget->getName();
        EXPECT_GE(area.size.height + 0.01f, least) << widget->getName();
        if (millimetresPerPoint > 0 && inGameMenu(widget)) {
            EXPECT_GE(picture.size.width * millimetresPerPoint + 0.01f, axle::kMinTouchMillimetres)
                << widget->getName();
        }
        // A finger just inside each edge of the square a small finger covers, on the screen,
        // is the button's unless another's picture lies nearer.
        const float half = least / 2 - 1;
        const axle::Vec2 centre(picture.getMidX(), picture.getMidY());
        for (axle::Vec2 offset :
             {axle::Vec2(-half, 0), axle::Vec2(half, 0), axle::Vec2(0, -half), axle::Vec2(0, half)}) {
            axle::Vec2 point = centre + offset;
            if (point.x < 1 || point.y < 1 || point.x > visible.width - 1 || point.y > visible.height - 1) continue;
            const float mine = axle::distanceToRect(picture, point);
            const bool nearerOther = std::any_of(all.begin(), all.end(), [&](axle::Widget* other) {
                return other != widget && other->getTouchArea().containsPoint(point) &&
                       axle::distanceToRect(other->getWorldRect(), point) < mine;
            });
            if (nearerOther) continue;
            // The overlay acts on the lifted finger only, so a real finger can try it; a level's
            // own buttons act as the finger lands, so they are asked by the claim rule.
            EXPECT_TRUE(inGameMenu(widget) ? takes(widget, point) : widget->acceptsTouchAt(point))
                << widget->getName() << " misses a finger at (" << point.x << ", " << point.y << ")";
        }
    }
}

TEST_P(TouchAreaTest, ButtonsThatDoDifferentThingsStandApart) {
    startLevel();
    const std::vector<axle::Widget*> all = targets();
    for (axle::Widget* a : all) {
        if (!inGameMenu(a)) continue;
        for (axle::Widget* b : all) {
            if (a == b || (inGameMenu(b) && b->getName() < a->getName())) continue;
            EXPECT_GE(gapBetween(a->getTouchArea(), b->getTouchArea()) + 0.01f, kMinGap)
                << a->getName() << " and " << b->getName();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TouchAreaTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::ValuesIn(kScreens)),
                         [](const ::testing::TestParamInfo<std::tuple<Level, Screen>>& row) {
                             return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).size.name;
                         });

}  // namespace
