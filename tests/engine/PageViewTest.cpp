/*
 * Plays touches on a page view, its buttons and a scroll view, and checks where the content comes
 * to rest and which events are sent. SetUp loads the menu scene and counts the reported turns in a
 * shared counter. Drags go through one helper that steps the engine between the touches and then
 * waits half a second, so a turn started by the release is over when the test looks. Button events
 * are compared as numbers: 0 is the press, 1 a move, 2 the release and 3 a cancel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneTestFixture.h"
#include "axle/scene/ExtensionData.h"
#include "axle/ui/Button.h"
#include "axle/ui/PageView.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"

using namespace axle;
using axle::testing::SceneTest;
using Type = Widget::TouchEventType;

namespace {

// Menu.json: "ScrollMenu" at (100, 100), 400 x 300, three pages with a 100 x 100 "Btn" at (150, 100),
// so the shown page's button covers (250..350, 200..300) on the screen.
class PageViewTest : public SceneTest {
protected:
    // A fatal assertion here keeps the test body from running, so the tests use the page view
    // without a null check.
    void SetUp() override {
        SceneTest::SetUp();
        Node* root = loadOnStage("Menu.csb");
        ASSERT_NE(root, nullptr);
        pages = find<PageView>(root, "ScrollMenu");
        ASSERT_NE(pages, nullptr);
        pages->addEventListener([this](Ref*, PageView::EventType) { ++turns; });
    }
    // Sends two moves, one to the midpoint and one to the end, so a button that keeps the touch
    // sees exactly two move events.
    void drag(Vec2 from, Vec2 to) {
        touchDown(from);
        stepFrames(1);
        touchMove(Vec2((from.x + to.x) / 2, (from.y + to.y) / 2));
        touchMove(to);
        stepFrames(1);
        touchUp(to);
        stepSeconds(0.5f);
    }
    // Searches within one page, because the buttons of the three pages share the same name.
    Button* pageButton(int page) { return find<Button>(pages->getPage(static_cast<std::size_t>(page)), "Btn"); }

    PageView* pages = nullptr;
    int turns = 0;
};

// The view covers (100..500, 100..400). The first point is the middle of the shown button, the
// second is on the page but clear of the button.
const Vec2 kOnButton(300, 250), kOnPage(150, 150);

}  // namespace

TEST_F(PageViewTest, PagesComeInOrderFromTheFile) {
    ASSERT_EQ(pages->getPageCount(), 3u);
    const char* names[] = {"TaxiScene", "FireScene", "JamScene"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->getPage(static_cast<std::size_t>(i))->getName(), "Page" + std::to_string(i));
        EXPECT_EQ(ExtensionData::find(pageButton(i))->getCustomProperty(), names[i]);
        EXPECT_EQ(pages->indexOfPage(pages->getPage(static_cast<std::size_t>(i))), i);
    }
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(PageViewTest, ReleaseTurnsWhenTheDragPassesTheThreshold) {
    struct Case {
        const char* name;
        bool custom;
        float dx;
        int startPage;
        int expected;
    };
    // A page is 400 wide, so by default a drag must pass 200 points: 250 turns the page and 150
    // lets it spring back. Beyond the first and last page there is nothing to turn to. The last
    // two cases make the same 15-point drag, to show that the custom threshold counts only while
    // it is switched on.
    const Case cases[] = {
        {"past half a page", false, -250, 0, 1},
        {"short of half a page", false, -150, 0, 0},
        {"back past half a page", false, 250, 1, 0},
        {"before the first page", false, 250, 0, 0},
        {"after the last page", false, -250, 2, 2},
        {"past the custom threshold", true, -15, 0, 1},
        {"custom threshold switched off", false, -15, 0, 0},
    };
    for (const Case& c : cases) {
        pages->setCurrentPageIndex(c.startPage);
        pages->setCustomTurnThreshold(0.1f);
        pages->setUsingCustomTurnThreshold(c.custom);
        turns = 0;
        // Starts on the side that leaves room for 250 points inside the view: 450 to 200, or 150
        // to 400. At y = 150 the touch starts below the button.
        float startX = c.dx < 0 ? 450.f : 150.f;
        drag(Vec2(startX, 150), Vec2(startX + c.dx, 150));
        EXPECT_EQ(pages->getCurrentPageIndex(), c.expected) << c.name;
        EXPECT_FALSE(pages->isTurning()) << c.name;
        EXPECT_NEAR(pages->getPage(static_cast<std::size_t>(c.expected))->getPositionX(), 0, 1e-3) << c.name;
        // Whether a page that springs back is reported is left open, but one drag must not report
        // twice.
        EXPECT_LE(turns, 1) << c.name;
    }
}

TEST_F(PageViewTest, ArrowButtonTurnsThePageOverTimeAndTheTurnIsReportedAtTheEnd) {
    Button* right = Button::create();
    right->setContentSize(Size(60, 60));
    right->setPosition(1000, 300);
    right->addTouchEventListener([this](Ref*, Type type) {
        if (type == Type::Ended) pages->scrollToPage(pages->getCurrentPageIndex() + 1);
    });
    pages->getParent()->addChild(right);

    tap(Vec2(1030, 330));
    // This press comes while the first turn is still running. The index is already 1, so the
    // listener asks for page 2.
    tap(Vec2(1030, 330));
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);  // the index moves at once, so quick presses add up
    EXPECT_EQ(turns, 0);
    EXPECT_TRUE(pages->isTurning());
    stepSeconds(0.3f);
    // Two presses ended in one movement and so in one report. Page 0 now lies two page widths to
    // the left, 2 * -400 = -800.
    EXPECT_EQ(turns, 1);
    EXPECT_NEAR(pages->getPage(2)->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(pages->getPage(0)->getPositionX(), -800, 1e-3);

    pages->setCurrentPageIndex(0);  // a jump from code reports nothing
    stepSeconds(0.5f);
    EXPECT_EQ(turns, 1);
}

TEST_F(PageViewTest, ADragThatStopsATurnAndEndsOnItsPageReportsThePage) {
    pages->setCustomTurnThreshold(0.1f);
    pages->setUsingCustomTurnThreshold(true);
    pages->setCurrentPageIndex(1);
    pages->scrollToPage(0);
    // The index became 0 as soon as the turn was asked for, so the drag below ends on the index it
    // began with. The report must therefore come without a change of index at the release.
    stepSeconds(0.1f);
    ASSERT_TRUE(pages->isTurning());
    drag(kOnPage, kOnPage + Vec2(300, 0));  // past the first page: the pages rest on it at once
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(turns, 1);
}

TEST_F(PageViewTest, SwipeStartingOnAPageButtonTurnsThePageAndCancelsTheButton) {
    pages->setCustomTurnThreshold(0.1f);
    pages->setUsingCustomTurnThreshold(true);
    std::vector<int> events;
    pageButton(0)->addTouchEventListener([&](Ref*, Type type) { events.push_back(static_cast<int>(type)); });

    drag(kOnButton, kOnButton - Vec2(120, 0));
    // The first move is already 60 points, so the page view takes the touch over before the button
    // is told of any move.
    EXPECT_EQ(events, (std::vector<int>{0, 3}));
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(turns, 1);

    // A wobble under the hand-over distance is still a press of the button.
    pages->setCurrentPageIndex(0);
    events.clear();
    drag(kOnButton, kOnButton - Vec2(6, 0));
    // The moves are 3 and 6 points from the start; the button keeps the touch and gets both.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(PageViewTest, ButtonsOfPagesNotShownCannotBeTouched) {
    std::vector<int> shown, next;
    pageButton(0)->addTouchEventListener([&](Ref*, Type type) { shown.push_back(static_cast<int>(type)); });
    pageButton(1)->addTouchEventListener([&](Ref*, Type type) { next.push_back(static_cast<int>(type)); });
    tap(kOnButton);
    tap(kOnButton + Vec2(400, 0));  // where page 1's button lies, outside the view
    EXPECT_EQ(shown, (std::vector<int>{0, 2}));
    EXPECT_TRUE(next.empty());
}

TEST_F(PageViewTest, ScrollViewDragsItsContentWithinBoundsUnlessDisabled) {
    ScrollView* scroll = ScrollView::create();
    scroll->setContentSize(Size(100, 200));
    // The content is 400 taller than the view, so its y runs from -400, with the top shown, to 0,
    // with the bottom shown.
    scroll->setInnerContainerSize(Size(100, 600));
    scroll->setPosition(800, 0);
    Sprite* piece = Sprite::create();
    piece->setContentSize(Size(50, 50));
    scroll->addContentChild(piece);
    pages->getParent()->addChild(scroll);
    ASSERT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -400));  // shows the top

    drag(Vec2(850, 50), Vec2(850, 150));
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -300));
    drag(Vec2(850, 50), Vec2(900, 190));  // vertical only, and never past the top edge
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -160));
    // -160 + 180 would give 20, so the content stops at its limit of 0.
    drag(Vec2(850, 10), Vec2(850, 190));
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, 0));

    scroll->setEnabled(false);
    // A downward drag from 0 is within the bounds, so only the disabled state can hold the content
    // here.
    drag(Vec2(850, 190), Vec2(850, 10));
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, 0));
}
