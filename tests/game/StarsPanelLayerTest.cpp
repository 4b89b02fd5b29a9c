/*
 * Runs the stars panel inside a shell level and checks the row it builds, the stars it lights and
 * the sound it plays for them. resetStars() lays out a fresh row and lightNextStar() lights one
 * star of it, while the count of lit stars belongs to the panel and carries on from row to row.
 * The helpers read the panel's child nodes, so they see the row as drawn and not only the counter.
 */
#include <vector>

#include "ShellTest.h"
#include "shell/StarsPanelLayer.h"

namespace {

using vroomly::testing::ShellTest;

constexpr const char* kStarSound = "Sounds/stars.wav";

class StarsPanelLayerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startLevel();
        panel = find<StarsPanelLayer>("StarsPanelLayer");
        ASSERT_NE(panel, nullptr);
        // Comes last, so that sounds made while the level started are not counted as star sounds.
        clearSounds();
    }

    // The stars on the panel now, as a player sees them: where they are and whether they are lit.
    std::vector<float> starsShownX() const {
        std::vector<float> xs;
        // The templates are named Star1 and Star2, so comparing with "Star" leaves them out.
        for (axle::Node* child : panel->getPanel()->getChildren())
            if (child->getName() == "Star") xs.push_back(child->getPositionX());
        return xs;
    }
    int starsShownLit() const {
        int lit = 0;
        // The displayed opacity also takes in that of the parents, and 255 means fully shown, so a
        // star still fading in is not counted.
        for (axle::Node* child : panel->getPanel()->getChildren())
            if (child->getName() == "Star" && child->getChildByName("StarOn")->getDisplayedOpacity() == 255) ++lit;
        return lit;
    }
    void light(int times) {
        for (int i = 0; i < times; ++i) panel->lightNextStar();
        // One second after the last call lets the lighting finish before anything is counted.
        stepSeconds(1);
    }

    StarsPanelLayer* panel = nullptr;
};

TEST_F(StarsPanelLayerTest, RowKeepsTheTemplatesMarginAndSpacing) {
    struct Case {
        int count;
        float width;
        std::vector<float> xs;
    };
    // The templates sit at x 40 and 100 on the panel.
    for (const Case& c : {Case{5, 320, {40, 100, 160, 220, 280}}, Case{1, 80, {40}}, Case{3, 200, {40, 100, 160}}}) {
        SCOPED_TRACE(c.count);
        panel->resetStars(c.count);
        // The width is the 40 margin on both sides plus 60 for each gap: five stars give 80 + 4 *
        // 60 = 320, and one star gives 80.
        EXPECT_FLOAT_EQ(panel->getPanel()->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(panel->getPanel()->getContentSize().height, 96);
        EXPECT_EQ(starsShownX(), c.xs);
        for (axle::Node* star : panel->getPanel()->getChildren()) {
            if (star->getName() == "Star") {
                EXPECT_FLOAT_EQ(star->getPositionY(), 48);
            }
        }
    }
    EXPECT_FALSE(find("StarsPanelLayer/Panel/Star1")->isVisible());
    EXPECT_FALSE(find("StarsPanelLayer/Panel/Star2")->isVisible());
}

TEST_F(StarsPanelLayerTest, EachLightShowsOneStarWithItsSoundUntilAllAreLit) {
    panel->resetStars(5);
    EXPECT_EQ(starsShownLit(), 0);
    for (int i = 1; i <= 5; ++i) {
        light(1);
        EXPECT_EQ(panel->getLightedStarsCount(), i);
        EXPECT_EQ(starsShownLit(), i);
        EXPECT_EQ(effectsPlayed(kStarSound), i);
    }
    // With the whole row lit, a further call changes neither the count nor the sounds.
    light(1);
    EXPECT_EQ(panel->getLightedStarsCount(), 5);
    EXPECT_EQ(effectsPlayed(kStarSound), 5);
}

TEST_F(StarsPanelLayerTest, SecondRowContinuesTheCount) {
    panel->resetStars(3);
    light(3);
    panel->resetStars(3);
    EXPECT_EQ(starsShownX().size(), 3u);
    EXPECT_EQ(starsShownLit(), 0);
    // The new row starts dark, but the total stays at 3 and reaches 6 once this row is lit. The
    // seventh call finds no dark star and is ignored.
    EXPECT_EQ(panel->getLightedStarsCount(), 3);
    light(3);
    EXPECT_EQ(panel->getLightedStarsCount(), 6);
    EXPECT_EQ(starsShownLit(), 3);
    light(1);
    EXPECT_EQ(panel->getLightedStarsCount(), 6);
}

}  // namespace
