/*
 * Drives the menu scene with taps, swipes and stepped frames, then checks what comes of them: the
 * page shown, the scene running, the sounds started and the lines sent to the services. The
 * helpers look nodes up by path in the running scene and count recorded calls, so a test reads as
 * a list of actions and results. MenuScene keeps its page index and level names in static members,
 * which outlive a scene; some tests read or set them directly. A screen size, a language or a
 * level factory under test is set before the menu is opened, so that the menu is created under it.
 * The parameterised tests at the end repeat the layout checks over a list of screen sizes.
 */
#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "TestScene.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/platform/Platform.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Button.h"
#include "axle/ui/PageView.h"
#include "core/AUtils.h"
#include "core/ScenePreloader.h"
#include "menu/MenuScene.h"
#include "shell/BalloonLayer.h"

namespace {

using axle::Vec2;
using vroomly::testing::TestScene;

// The order is the order of the menu's pages, so a position here is also the page index: FireScene
// is 1 and ChristmassScene is 6. The spelling with a double s is the name the menu matches; a test
// below relies on the single-s form matching no level.
const std::vector<std::string> kLevels{"TaxiScene",     "FireScene", "DemolitionScene", "ConstructionScene",
                                       "IcecreamScene", "JamScene",  "ChristmassScene"};

class MenuSceneTest : public vroomly::testing::ShippedContentTest {
protected:
    void SetUp() override {
        ShippedContentTest::SetUp();
        // Done before the test's body runs, so a test that needs another factory for a level sets
        // its own afterwards, as the broken FireScene does.
        standInForEveryLevel();
    }

    void openMenu() {
        // The first call in a test starts the engine on the menu, while later ones replace
        // whatever scene is running. The frame stepped after the replacement lets the new menu
        // take over before the caller looks up its nodes.
        if (engine()->getRunningScene()) {
            engine()->replaceScene(MenuScene::createScene());
            stepFrames(1);
        } else {
            run(MenuScene::createScene());
        }
    }

    // Looked up anew at each use, so after openMenu has replaced the scene the helpers read the
    // new menu's pages and hold no pointer into the old one.
    axle::PageView* pages() const { return find<axle::PageView>("ScrollMenu"); }
    int page() const { return pages()->getCurrentPageIndex(); }
    bool arrowEnabled(const char* name) const { return find<axle::Button>(name)->isEnabled(); }

    // Times the effect was started since the test began.
    int plays(const std::string& file) const {
        int count = 0;
        // Music, and calls other than play on the same file, are left out, so stopping an effect
        // does not change the count.
        for (const axle::AudioCall& call : audio().calls())
            if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == file) ++count;
        return count;
    }

    // Tap an arrow and let the page turn finish.
    void press(const char* arrow) {
        tapNode(arrow);
        // Steps the whole length of a turn and then one frame more, so the page index and the
        // arrows have settled before a test reads them.
        stepSeconds(axle::PageView::kTurnSeconds);
        stepFrames(1);
    }

    // A swipe across empty sky, clear of the page picture and the buttons.
    void swipeLeft() { swipe(Vec2(960, 520), Vec2(700, 520)); }
    // Mirrors swipeLeft over the same 260 points: dragging to the right goes back a page.
    void swipeRight() { swipe(Vec2(700, 520), Vec2(960, 520)); }

    int screens(const std::string& screen) const {
        int count = 0;
        // Compares whole lines, so a screen whose name merely begins with the wanted one is not
        // counted.
        for (const std::string& line : serviceLines("screen"))
            if (line == "screen " + screen) ++count;
        return count;
    }
};

// While the menu idles it reads every shipped scene file and builds a level's balloons,
// one of each a frame, so that the level picked opens from them.
TEST_F(MenuSceneTest, ReadsEveryShippedSceneFileAndBuildsBalloonsAheadWhileItIdles) {
    openMenu();
    // Guards the checks below: with an empty list the counts would agree at zero and the loop
    // would test nothing.
    ASSERT_GT(ScenePreloader::total(), 30);
    // At one file a frame, as many frames as there are files read them all; the extra frame is
    // slack.
    stepFrames(ScenePreloader::total() + 1);
    EXPECT_EQ(ScenePreloader::preloaded(), ScenePreloader::total());
    EXPECT_EQ(BalloonLayer::builtAhead(), BalloonLayer::kBuiltAhead);
    // Asks the reader for each file by itself, so one that cannot be read is named in the failure,
    // which the bare count could not do.
    for (int i = 0; i < ScenePreloader::total(); ++i)
        EXPECT_TRUE(axle::SceneReader::preloadFile(ScenePreloader::file(i))) << ScenePreloader::file(i);
}

TEST_F(MenuSceneTest, EntersOnTheFirstPageWithTheLevelsOfItsPages) {
    openMenu();
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(MenuScene::_currentSceneIndex, 0);
    EXPECT_FALSE(arrowEnabled("BtnLeft"));
    EXPECT_TRUE(arrowEnabled("BtnRight"));

    std::vector<std::string> names;
    // Turned into plain strings so that one comparison covers the number, the spelling and the
    // order of the levels.
    for (const axle::Value& name : MenuScene::_sceneNames) names.push_back(name.asString());
    EXPECT_EQ(names, kLevels);
    for (const std::string& level : kLevels) EXPECT_TRUE(logged("Menu item: " + level)) << level;

    // The list is compared whole: opening the menu sends one event and then one screen line, and a
    // repeated or swapped line fails. Lines of other kinds are filtered out first.
    const std::vector<std::string> expected{"event runScene|MenuScene| new|0", "screen MenuScene"};
    std::vector<std::string> seen;
    for (const std::string& line : serviceLines())
        if (line.starts_with("event") || line.starts_with("screen")) seen.push_back(line);
    EXPECT_EQ(seen, expected);
}

TEST_F(MenuSceneTest, EachPageShowsTheDescriptionOfTheDeviceLanguage) {
    // Each row pairs the caption that must show with one that must not. Dutch expects the English
    // caption, which makes it the fallback case; Japanese is checked against the Chinese caption.
    const struct {
        axle::LanguageType language;
        const char* shown;
        const char* hidden;
    } cases[] = {
        {axle::LanguageType::English, "DescriptionEN", "DescriptionRU"},
        {axle::LanguageType::Russian, "DescriptionRU", "DescriptionEN"},
        {axle::LanguageType::German, "DescriptionDE", "DescriptionEN"},
        {axle::LanguageType::Japanese, "DescriptionJA", "DescriptionZH"},
        {axle::LanguageType::Dutch, "DescriptionEN", "DescriptionDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Set before the menu is opened, so each round looks at a menu created under that
        // language. From the second round on, openMenu replaces the menu of the round before.
        axle::Platform::setLanguage(c.language);
        openMenu();
        for (axle::Node* p : pages()->getPages()) {
            EXPECT_TRUE(p->getChildByName(c.shown)->isVisible()) << p->getName();
            EXPECT_FALSE(p->getChildByName(c.hidden)->isVisible()) << p->getName();
        }
    }
}

TEST_F(MenuSceneTest, ArrowsTurnPagesWithAClickAndADisabledArrowDoesNothing) {
    openMenu();
    // The first page has nothing to its left, so the arrow is disabled: the tap must neither move
    // the page nor play the click.
    press("BtnLeft");
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(plays("MenuScene/btn.wav"), 0);

    // Six presses lead from page 0 to page 6, the last of the seven. The left arrow is enabled
    // from page 1 on.
    for (int expected = 1; expected <= 6; ++expected) {
        press("BtnRight");
        EXPECT_EQ(page(), expected);
        EXPECT_EQ(MenuScene::_currentSceneIndex, expected);
        EXPECT_TRUE(arrowEnabled("BtnLeft"));
    }
    // One click for each of the six turns; the press on the disabled arrow before them added none.
    EXPECT_EQ(plays("MenuScene/btn.wav"), 6);
    EXPECT_FALSE(arrowEnabled("BtnRight"));

    press("BtnRight");
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(plays("MenuScene/btn.wav"), 6);

    // Leaving the last page enables the right arrow again, and the turn back adds the seventh
    // click.
    press("BtnLeft");
    EXPECT_EQ(page(), 5);
    EXPECT_TRUE(arrowEnabled("BtnRight"));
    EXPECT_EQ(plays("MenuScene/btn.wav"), 7);
}

TEST_F(MenuSceneTest, ShortSwipesTurnPages) {
    openMenu();
    swipeLeft();
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(MenuScene::_currentSceneIndex, 1);
    // Far less than half a page: the menu's threshold is a fraction of a point.
    swipe(Vec2(900, 520), Vec2(880, 520));
    EXPECT_EQ(page(), 2);
    swipeRight();
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(arrowEnabled("BtnLeft"));
    // Dragging the picture turns the page rather than opening the level.
    axle::Node* picture = find("ScrollMenu/PageFire/Btn");
    // The fire page has index 1, the page the menu has just gone back to, so its picture is in
    // view to be grabbed. A release after 200 points must count as a swipe and not as a tap.
    swipe(centreOf(picture), centreOf(picture) - Vec2(200, 0));
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(runningSceneName(), "MenuScene");
}

// The level replaces the menu at once; the play tune goes on past the menu to its end.
TEST_F(MenuSceneTest, PlayTunePlaysOutAfterTheMenuIsGone) {
    openMenu();
    tapNode("BtnPlay");
    stepFrames(2);
    ASSERT_EQ(runningSceneName(), "TaxiScene");
    // Zero stands for no matching call. Should the tune have been started more than once, the id
    // of the last start is kept.
    unsigned tune = 0;
    for (const axle::AudioCall& call : audio().calls())
        if (call.action == "play" && call.file == "MenuScene/btnPlay.wav") tune = call.id;
    ASSERT_NE(tune, 0u);
    // Checked some time after the level has taken over, so a tune cut off along with the menu
    // would no longer be playing.
    stepSeconds(0.3f);
    EXPECT_EQ(audio().state(tune), axle::RecordingAudioBackend::State::Playing);
}

TEST_F(MenuSceneTest, PlayOpensThePageShownAndNextWrapsAroundTheLevels) {
    openMenu();
    swipeLeft();
    swipeLeft();
    ASSERT_EQ(page(), 2);
    tapNode("BtnPlay");
    EXPECT_EQ(plays("MenuScene/btnPlay.wav"), 1);
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "DemolitionScene");
    EXPECT_EQ(screens("GameScene"), 1);

    // The walk starts from DemolitionScene at index 2, passes through 3, 4, 5 and 6, and wraps to
    // TaxiScene at 0.
    for (const char* expected : {"ConstructionScene", "IcecreamScene", "JamScene", "ChristmassScene", "TaxiScene"}) {
        MenuScene::nextScene();
        stepFrames(1);
        EXPECT_EQ(runningSceneName(), expected);
    }
    EXPECT_EQ(MenuScene::_currentSceneIndex, 0);

    MenuScene::reloadScene();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "TaxiScene");
    // The openings before this one left events too, so the last is taken. Reloading keeps the
    // level and marks its event as a restart, where entering the menu was marked as new.
    EXPECT_EQ(serviceLines("event").back(), "event runScene|TaxiScene|restart|0");
}

TEST_F(MenuSceneTest, PagePictureOpensItsLevelAndMakesItsPageTheCurrentOne) {
    openMenu();
    swipeLeft();
    // Sets the shared index to 5 while page 1 is on the screen. If the picture opened the level of
    // the index, JamScene would run instead of FireScene.
    MenuScene::_currentSceneIndex = 5;
    tapNode("ScrollMenu/PageFire/Btn");
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "FireScene");
    EXPECT_EQ(MenuScene::_currentSceneIndex, 1);
    // Shows that the tap also corrected the index: from 1 the next level is DemolitionScene at 2,
    // whereas from the stale 5 it would have been ChristmassScene.
    MenuScene::nextScene();
    stepFrames(1);
    EXPECT_EQ(runningSceneName(), "DemolitionScene");
}

TEST_F(MenuSceneTest, ComingBackToTheMenuStartsOverWithoutReadingThePagesAgain) {
    openMenu();
    swipeLeft();
    tapNode("BtnPlay");
    stepFrames(1);
    ASSERT_EQ(runningSceneName(), "FireScene");

    openMenu();
    EXPECT_EQ(runningSceneName(), "MenuScene");
    // The names are static and survive the first menu, so filling the list a second time without
    // clearing it would give 14 entries instead of 7.
    EXPECT_EQ(MenuScene::_sceneNames.size(), kLevels.size());
    // The level was opened from page 1, so the zero here comes from the new menu and is not left
    // over.
    EXPECT_EQ(MenuScene::_currentSceneIndex, 0);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(arrowEnabled("BtnLeft"));
}

TEST_F(MenuSceneTest, NamesOfNoLevelOpenNothing) {
    openMenu();
    // The single-s spelling is not among the level names, so the factory is refused and false is
    // returned.
    EXPECT_FALSE(MenuScene::setLevelFactoryForTesting("ChristmasScene", [] { return axle::Scene::create(); }));
    // Opening the menu sends service lines of its own; without clearing them the check for none at
    // the end would fail.
    clearServiceCalls();
    // Each name misses in its own way: a letter short, empty, wrong case, a scene that is no
    // level, and a trailing space. Matching is therefore exact, with no trimming or case folding.
    for (const char* name : {"ChristmasScene", "", "taxiscene", "MenuScene", "TaxiScene "}) {
        MenuScene::openSceneByName(name);
        stepFrames(1);
        EXPECT_EQ(runningSceneName(), "MenuScene") << name;
    }
    EXPECT_TRUE(serviceLines().empty());
}

TEST_F(MenuSceneTest, ALevelThatCannotLoadKeepsOrBringsBackTheMenu) {
    // A level whose file is broken: its create function gives a scene without its layer.
    MenuScene::setLevelFactoryForTesting("FireScene", [] { return TestScene::createSceneFromFile("Broken.csb"); });
    openMenu();
    clearServiceCalls();
    // Turns to page 1, FireScene, whose factory was replaced above.
    tapNode("BtnRight");
    stepSeconds(axle::PageView::kTurnSeconds);
    stepFrames(1);
    tapNode("BtnPlay");
    stepFrames(2);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_TRUE(logged("Level FireScene could not be loaded; the menu stays"));
    // The screen line belongs to a level that has opened, so a failed load must not send one.
    EXPECT_EQ(screens("GameScene"), 0);
    EXPECT_TRUE(arrowEnabled("BtnLeft"));  // still the menu a child can use

    // "Next" from the level before it comes back to a fresh menu.
    tapNode("BtnLeft");
    stepSeconds(axle::PageView::kTurnSeconds);
    tapNode("BtnPlay");
    stepFrames(2);
    ASSERT_EQ(runningSceneName(), "TaxiScene");
    // From TaxiScene at 0 the next level is FireScene, still broken. No menu is running to stay
    // on, so one has to be opened, and it starts on page 0.
    MenuScene::nextScene();
    stepFrames(2);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_EQ(page(), 0);
}

TEST_F(MenuSceneTest, SettingsButtonShowsThePanel) {
    openMenu();
    axle::Node* panel = find("settingsLayer");
    EXPECT_FALSE(panel->isVisible());
    tapNode("SettingsBtn");
    EXPECT_TRUE(panel->isVisible());
    // The click counted here is the arrows' sound; the settings button must not start it.
    EXPECT_EQ(plays("MenuScene/btn.wav"), 0);
}

// Takes the menu helpers from one base and the screen size from the other. The plain tests of
// MenuSceneTest are not repeated for each size; just those declared for this class are.
class MenuLayoutTest : public MenuSceneTest, public ::testing::WithParamInterface<vroomly::testing::ScreenSize> {};

TEST_P(MenuLayoutTest, ControlsFollowTheScreenWidth) {
    useScreen(GetParam());
    openMenu();
    const float width = engine()->getVisibleSize().width;
    // The height stays at 640 units on each screen and the width alone varies. The vertical
    // positions below depend on it: 620 is 20 under the top edge.
    ASSERT_FLOAT_EQ(engine()->getVisibleSize().height, 640);
    // Measures in world space, so nodes under different parents can be compared with each other
    // and with the screen.
    auto box = [this](const std::string& path) { return AUtils::convertNodeToWorldSpaceRect(find(path)); };

    EXPECT_NEAR(box("Background").getMinX(), 0, 0.01);
    EXPECT_NEAR(box("Background").getMaxX(), width, 0.01);
    EXPECT_NEAR(box("ScrollMenu").size.width, width, 0.01);
    EXPECT_NEAR(box("BtnLeft").getMinX(), 45, 0.01);
    EXPECT_NEAR(box("BtnRight").getMaxX(), width - 45, 0.01);
    EXPECT_NEAR(box("SettingsBtn").getMinX(), 20, 0.01);
    EXPECT_NEAR(box("SettingsBtn").getMaxY(), 620, 0.01);
    EXPECT_NEAR(box("MoreGamesBtn/btnAdsEN").getMaxX(), width - 30, 0.01);
    for (const char* centred : {"Title", "BtnPlay", "ScrollMenu/PageTaxi/Btn", "ScrollMenu/PageTaxi/DescriptionEN",
                                "settingsLayer/Panel", "settingsLayer/CalculatorLayer/BG"})
        EXPECT_NEAR(box(centred).getMidX(), width / 2, 0.01) << centred;
    // Measured from the panel's right edge and not from the screen's, since the exit button moves
    // with the centred panel.
    EXPECT_NEAR(box("settingsLayer/Level4/Exit").getMaxX(), box("settingsLayer/Panel").getMaxX() - 14, 0.01);

    // The second page lies just off the right edge until it is turned to.
    EXPECT_NEAR(box("ScrollMenu/PageFire/Btn").getMidX(), width * 1.5f, 0.01);
}

// Everything a child needs is on the screen and clear of everything else, each page's caption
// in both languages included.
TEST_P(MenuLayoutTest, NothingIsCutOffOrCovered) {
    useScreen(GetParam());
    openMenu();
    const float width = engine()->getVisibleSize().width;
    auto box = [this](const std::string& path) { return AUtils::convertNodeToWorldSpaceRect(find(path)); };
    // Title, arrows and corner buttons stay put while pages turn, so they are measured once and
    // reused for each page.
    std::vector<std::pair<std::string, axle::Rect>> fixed;
    for (const char* path :
         {"Title", "BtnLeft", "BtnRight", "BtnPlay", "SettingsBtn", "MoreGamesBtn/images", "MoreGamesBtn/btnAdsEN"})
        fixed.emplace_back(path, box(path));
    auto* pages = find<axle::PageView>("ScrollMenu");
    for (std::size_t page = 0; page < pages->getPages().size(); ++page) {
        const std::string name = pages->getPages()[page]->getName();
        std::vector<std::pair<std::string, axle::Rect>> shown = fixed;
        for (const char* child : {"Btn", "DescriptionEN", "DescriptionRU"}) {
            axle::Rect onItsPage = box("ScrollMenu/" + name + "/" + child);
            // Page n lies n screen widths to the right while page 0 is shown, so this shifts its
            // boxes to where they would be once it is turned to. On a screen 960 wide, a centre at
            // 2400 on page 2 becomes 480.
            onItsPage.origin.x -= width * static_cast<float>(page);
            shown.emplace_back(name + "/" + child, onItsPage);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            expectOnScreen(shown[i].second, shown[i].first);
            // Starting after i compares each pair once and never a box with itself.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // The pair is skipped when both are captions; a caption is still compared with the
                // buttons, the title and its page's picture.
                if (shown[i].first.find("Description") != std::string::npos &&
                    shown[j].first.find("Description") != std::string::npos)
                    continue;  // one language shows at a time
                EXPECT_FALSE(shown[i].second.intersectsRect(shown[j].second))
                    << shown[i].first << " and " << shown[j].first << " overlap";
            }
        }
    }
}

// The settings panel and the gate over it fit the screen, each control inside its panel and
// clear of the others.
TEST_P(MenuLayoutTest, SettingsPanelAndGateFitTheScreen) {
    useScreen(GetParam());
    openMenu();
    tapNode("SettingsBtn");
    // The rating button brings up the gate over the open panel, so both can be measured in the
    // same state.
    tapNode("settingsLayer/Level1/RatingBtn");
    auto box = [this](const std::string& path) { return AUtils::convertNodeToWorldSpaceRect(find(path)); };
    // Shared edges count as inside, so a control that just touches the panel's border passes.
    auto inside = [](const axle::Rect& inner, const axle::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    };
    const axle::Rect panel = box("settingsLayer/Panel");
    expectOnScreen(panel, "the settings panel");
    const std::vector<std::string> controls{"settingsLayer/Level4/Exit", "settingsLayer/Level1/RatingBtn",
                                            "settingsLayer/Level1/Sound"};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(inside(box(controls[i]), panel)) << controls[i];
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(box(controls[i]).intersectsRect(box(controls[j]))) << controls[i] << " and " << controls[j];
    }
    const std::string gate = "settingsLayer/CalculatorLayer/BG";
    expectOnScreen(box(gate), "the gate");
    std::vector<std::string> keys{"BtnOK", "BtnClose", "CaptionEN", "SampleLb", "Answer"};
    // The digit keys are nodes named by a single character, so this adds "0" to "9" to the five
    // names above.
    for (char digit = '0'; digit <= '9'; ++digit) keys.emplace_back(1, digit);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        expectOnScreen(box(gate + "/" + keys[i]), keys[i]);
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(box(gate + "/" + keys[i]).intersectsRect(box(gate + "/" + keys[j])))
                << keys[i] << " and " << keys[j];
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, MenuLayoutTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
