// A day's play time on the shipped content: the settings panel's button and the gate before the
// choice, what counts, the goodnight scene and its way out, and the texts of every language.

#include <cstdio>
#include <ctime>
#include <string>

#include "ShippedContentTest.h"
#include "app/GameApplication.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/core/Engine.h"
#include "axle/platform/Clock.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Settings.h"
#include "axle/ui/Text.h"
#include "core/AUtils.h"
#include "menu/CalculatorLayer.h"
#include "menu/GoodnightScene.h"
#include "menu/MenuScene.h"
#include "menu/PlayTime.h"
#include "menu/PlayTimeLayer.h"

namespace {

axle::Settings* settings() { return axle::Settings::getInstance(); }

// Noon of a local day, so an hour either way stays on that day in any time zone.
double localNoon(int year, int month, int day) {
    // The fields of std::tm count years from 1900 and months from 0, so year 2000, month 1 is
    // stored as 100 and 0.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies; a fixed 0 would put
    // noon an hour off wherever it does.
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t));
}

class PlayTimeTest : public vroomly::testing::ShippedContentTest {
protected:
    void SetUp() override {
        ShippedContentTest::SetUp();
        // Pins the clock to a known noon, so the day is the same on each run and no test starts
        // close to midnight.
        axle::Clock::set(localNoon(2027, 1, 3));
    }

    axle::Scene* scene() const { return axle::Engine::getInstance()->getRunningScene(); }
    bool goodnight() const { return GoodnightScene::isRunning(); }

    // A child of the running engine scene (the gate, the choice) or of the goodnight scene.
    axle::Node* findAnywhere(const std::string& path) const {
        // Walks the path one name at a time, and each name may lie at any depth below the node
        // found before it. "PlayTimeLayer/BG/Off" therefore still matches if other nodes stand in
        // between. A miss records a failure and returns null, which callers have to check before
        // using the node.
        axle::Node* node = scene();
        std::size_t start = 0;
        while (node && start <= path.size()) {
            std::size_t end = path.find('/', start);
            std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            node = findBelow(node, name);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    static axle::Node* findBelow(axle::Node* node, const std::string& name) {
        // Direct children are tried before going deeper, so a near node wins over one of the same
        // name further down another branch.
        for (axle::Node* child : node->getChildren())
            if (child->getName() == name) return child;
        for (axle::Node* child : node->getChildren())
            if (axle::Node* found = findBelow(child, name)) return found;
        return nullptr;
    }
    void press(const std::string& path) {
        axle::Node* node = findAnywhere(path);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on
        // without the tap.
        ASSERT_NE(node, nullptr);
        tap(centreOf(node));
        stepSeconds(1);
    }
    // Gives null when the running scene has no gate in view, so it serves both as a check that a
    // gate is up and as a way to reach it.
    CalculatorLayer* shownGate() const {
        for (CalculatorLayer* gate : {findGate(scene())})
            if (gate && gate->isVisibleInTree()) return gate;
        return nullptr;
    }
    static CalculatorLayer* findGate(axle::Node* node) {
        for (axle::Node* child : node->getChildren()) {
            // A gate under a hidden parent is not on the screen, so visibility is checked through
            // the whole tree and the search goes on past it.
            if (auto* gate = dynamic_cast<CalculatorLayer*>(child); gate && gate->isVisibleInTree()) return gate;
            if (CalculatorLayer* below = findGate(child)) return below;
        }
        return nullptr;
    }
    void solveGate() {
        CalculatorLayer* gate = shownGate();
        ASSERT_NE(gate, nullptr);
        int first = 0, second = 0;
        auto* sample = dynamic_cast<axle::Text*>(findBelow(gate, "SampleLb"));
        ASSERT_NE(sample, nullptr);
        // The sum differs from gate to gate, so both numbers are read from the text shown;
        // anything but two numbers stops here.
        ASSERT_EQ(std::sscanf(sample->getString().c_str(), "%d + %d =", &first, &second), 2);
        // Typed from the left, a key for each digit: 7 + 8 gives 15, so "1" and then "5" are
        // tapped before OK.
        for (char digit : std::to_string(first + second)) {
            tap(centreOf(findBelow(gate, std::string(1, digit))));
            stepFrames(2);
        }
        tap(centreOf(findBelow(gate, "BtnOK")));
        stepSeconds(1);
    }
    bool choiceShown() const {
        PlayTimeLayer* layer = PlayTimeLayer::find();
        // The layer can exist while hidden, so finding it is not enough.
        return layer && layer->isVisible();
    }
    // Writes the stored state directly instead of playing through it: 15 minutes a day with 900
    // seconds used today. The day is taken from the clock at the moment of the call, so a test
    // that moves the clock sets it first.
    void useUp(int minutes) {
        settings()->setInteger(PlayTime::kMinutesKey, minutes);
        settings()->setInteger(PlayTime::kDayKey, PlayTime::today());
        settings()->setInteger(PlayTime::kUsedKey, minutes * 60);
    }
};

TEST_F(PlayTimeTest, TheSettingsButtonAsksTheGateThenSetsTheMinutesADayAndTheRatingStillRates) {
    run(MenuScene::createScene());
    tapNode("SettingsBtn");
    press("settingsLayer/Level1/PlayTimeBtn");
    // The gate has to come before the choice, so a child who taps the button cannot reach the
    // minutes.
    ASSERT_NE(shownGate(), nullptr);
    EXPECT_FALSE(choiceShown());
    solveGate();
    ASSERT_TRUE(choiceShown());
    EXPECT_TRUE(findAnywhere("PlayTimeLayer/BG/DayCaptionEN")->isVisible());
    EXPECT_FALSE(findAnywhere("PlayTimeLayer/BG/BtnQuit")->isVisible());
    // Off is today's choice, and marked.
    EXPECT_EQ(findAnywhere("PlayTimeLayer/BG/Selected")->getPosition(),
              findAnywhere("PlayTimeLayer/BG/Off")->getPosition());
    press("PlayTimeLayer/BG/Minutes20");
    EXPECT_FALSE(choiceShown());
    EXPECT_EQ(PlayTime::getMinutesADay(), 20);
    // The menu counts from now on.
    stepSeconds(10);
    // The press above steps a second of its own after the choice is made, so the total may come
    // near 11; the tolerance leaves room for that.
    EXPECT_NEAR(PlayTime::getSecondsUsed(), 10, 1.1);

    // Cleared so that the one address counted below can come from the rating button alone.
    axle::Platform::clearOpenedURLs();
    press("settingsLayer/Level1/RatingBtn");
    solveGate();
    EXPECT_EQ(axle::Platform::getOpenedURLs().size(), 1u);
    // Passing the gate runs the action of the button that asked for it, so the earlier request for
    // the choice must not come back.
    EXPECT_FALSE(choiceShown());
}

TEST_F(PlayTimeTest, OffCountsNothingAndNoTimeCountsWhileTheGateShows) {
    run(MenuScene::createScene());
    stepSeconds(30);
    EXPECT_EQ(PlayTime::getSecondsUsed(), 0);
    EXPECT_FALSE(PlayTime::isUsedUp());

    settings()->setInteger(PlayTime::kMinutesKey, 10);
    // The menu is run again after the limit is stored, so this part starts with counting switched
    // on.
    run(MenuScene::createScene());
    stepSeconds(20);
    const double before = PlayTime::getSecondsUsed();
    EXPECT_NEAR(before, 20, 1.1);
    tapNode("SettingsBtn");
    press("settingsLayer/Level1/RatingBtn");
    ASSERT_NE(shownGate(), nullptr);
    stepSeconds(120);
    // The margin covers the second that press steps around the opening of the gate. Had the 120
    // seconds counted, the total would be far outside it.
    EXPECT_NEAR(PlayTime::getSecondsUsed(), before + 1, 1.1);
}

TEST_F(PlayTimeTest, TheMenuGivesWayOnceTheTimeIsUpUnlessAGrownUpHasTheSettingsOpen) {
    settings()->setInteger(PlayTime::kMinutesKey, 10);
    settings()->setInteger(PlayTime::kDayKey, PlayTime::today());
    // Stores 595 of the 600 seconds as used, so five are left when the menu opens.
    settings()->setInteger(PlayTime::kUsedKey, 10 * 60 - 5);
    run(MenuScene::createScene());
    tapNode("SettingsBtn");
    // Runs well past the five seconds left: the time is up, but the open settings hold the evening
    // back until the panel is closed.
    stepSeconds(20);
    EXPECT_FALSE(goodnight());
    tapNode("settingsLayer/Level4/Exit");
    stepSeconds(2);
    EXPECT_TRUE(goodnight());
    // No analytics of its own.
    for (const std::string& line : serviceLines()) EXPECT_EQ(line.find("Goodnight"), std::string::npos) << line;
}

TEST_F(PlayTimeTest, NoLevelOpensOnceTheDayIsUsedUp) {
    standInForEveryLevel();
    run(MenuScene::createScene());
    // Used up after the menu is already running, so the refusal has to come when a level is asked
    // for.
    useUp(15);
    MenuScene::openSceneByName("FireScene");
    stepFrames(2);
    EXPECT_TRUE(goodnight());
}

// A new local date starts afresh; an earlier one (the clock set back past midnight) keeps the day.
TEST_F(PlayTimeTest, TheNextDayStartsAfreshAndAClockSetBackGivesNoTimeBack) {
    // Fresh is true just for the later date. Moving the clock within the day, or back to an
    // earlier date, keeps the used time.
    const struct {
        const char* what;
        double later;
        bool fresh;
    } cases[] = {
        {"an hour back", localNoon(2027, 1, 3) - 3600, false},
        {"back to yesterday", localNoon(2027, 1, 2), false},
        {"an hour on", localNoon(2027, 1, 3) + 3600, false},
        {"the next day", localNoon(2027, 1, 4), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock goes back to the first day before useUp, because useUp stores the current day;
        // otherwise each round would inherit the day of the one before.
        axle::Clock::set(localNoon(2027, 1, 3));
        useUp(30);
        axle::Clock::set(c.later);
        EXPECT_EQ(PlayTime::isUsedUp(), !c.fresh);
        // Without a fresh start the full 30 minutes, 1800 seconds, must still be there.
        EXPECT_EQ(PlayTime::getSecondsUsed(), c.fresh ? 0 : 30 * 60);
        // Back to today after a day the clock said was earlier: still used up.
        axle::Clock::set(localNoon(2027, 1, 3));
        // In the last row the clock also goes back a day here, and the fresh start must hold: the
        // old used time does not return.
        EXPECT_EQ(PlayTime::isUsedUp(), !c.fresh);
    }
}

TEST_F(PlayTimeTest, TheGoodnightGateAddsTimeTodayOrQuits) {
    struct Case {
        const char* choice;
        bool menu;   // the day goes on
        bool quits;  // the application is asked to end
    };
    // The four rows are the ways out of the choice: more time, no limit, quitting, and closing it,
    // which leaves the evening as it was.
    for (const Case& c : {Case{"Minutes15", true, false}, Case{"Off", true, false}, Case{"BtnQuit", false, true},
                          Case{"BtnClose", false, false}}) {
        SCOPED_TRACE(c.choice);
        relaunch();
        // Created anew in each round, so a quit asked for in one does not show up in the next.
        GameApplication fresh;
        useUp(10);
        run(GoodnightScene::createScene());
        ASSERT_TRUE(goodnight());
        // Touches only make stars.
        tap(axle::Vec2(500, 300));
        stepSeconds(1);
        EXPECT_TRUE(goodnight());
        tap(centreOf(findAnywhere("SettingsBtn")));
        stepSeconds(1);
        solveGate();
        ASSERT_TRUE(choiceShown());
        EXPECT_TRUE(findAnywhere("PlayTimeLayer/BG/MoreCaptionEN")->isVisible());
        EXPECT_TRUE(findAnywhere("PlayTimeLayer/BG/BtnQuit")->isVisible());
        press(std::string("PlayTimeLayer/BG/") + c.choice);
        stepFrames(2);
        // The evening must be gone exactly when the day goes on. Quitting leaves the scene in
        // place and merely raises the request.
        EXPECT_EQ(!goodnight(), c.menu);
        EXPECT_EQ(fresh.isQuitRequested(), c.quits);
        if (std::string(c.choice) == "Minutes15") {
            EXPECT_FALSE(PlayTime::isUsedUp());
            // The extra minutes are stored apart from the daily limit, which stays at 10, so the
            // addition is for today and does not change the setting.
            EXPECT_EQ(settings()->getInteger(PlayTime::kAddedKey), 15);
            EXPECT_EQ(PlayTime::getMinutesADay(), 10);
        }
        if (std::string(c.choice) == "Off") {
            // Off removes the limit itself instead of adding time to it.
            EXPECT_FALSE(PlayTime::isOn());
        }
    }
}

// The lock's corners ask the game for a grown-up: in the evening the way out is through the choice.
TEST_F(PlayTimeTest, TheLocksGestureInTheEveningLeadsToTheChoiceAndItsMoonLeaves) {
    GameApplication app;
    useUp(10);
    run(GoodnightScene::createScene());
    bool left = false;
    ASSERT_TRUE(app.askGrownUp([&left] { left = true; }));
    stepFrames(2);
    solveGate();
    // Solving the sum is not yet the answer: the callback must wait until the grown-up picks the
    // way out.
    EXPECT_FALSE(left);
    ASSERT_TRUE(choiceShown());
    press("PlayTimeLayer/BG/BtnQuit");
    EXPECT_TRUE(left);
    // The host ends the program itself; the game asks for nothing more.
    EXPECT_FALSE(app.isQuitRequested());
}

TEST_F(PlayTimeTest, TheEveningSingsALullabyAndTwinklesOnlyWithSoundOn) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        relaunch();
        // Set after the relaunch and before the scene is created, so the evening starts under this
        // setting.
        ComAudioEffectWrapper::_isSoundDisabled = soundOff;
        // Compares against the count at the start of the round, so plays recorded earlier do not
        // matter.
        const int before = plays("Goodnight/twinkle.wav");
        run(GoodnightScene::createScene());
        stepSeconds(1);
        tap(axle::Vec2(400, 300));
        stepSeconds(1);
        // A single tap makes a single twinkle with sound on and none with it off.
        EXPECT_EQ(plays("Goodnight/twinkle.wav") - before, soundOff ? 0 : 1);
        // Both the file and its state must match, so a lullaby that is loaded but not playing does
        // not count as sung.
        EXPECT_EQ(audio().musicFile() == GoodnightScene::kLullaby &&
                      audio().musicState() == axle::RecordingAudioBackend::State::Playing,
                  !soundOff);
    }
}

TEST_F(PlayTimeTest, EveryTextShowsInTheDevicesLanguage) {
    for (const std::string& suffix : AUtils::getLocalisationSuffixes()) {
        SCOPED_TRACE(suffix);
        relaunch();
        // Adding 32 turns an ASCII capital into its small letter, so "EN" becomes "en". This
        // relies on suffixes of two capital letters.
        const std::string lower = {static_cast<char>(suffix[0] + 32), static_cast<char>(suffix[1] + 32)};
        axle::Platform::setLanguage(axle::Platform::languageFromLocale(lower));
        run(MenuScene::createScene());
        // Counts the captions in view across all suffixes, so neither an empty page nor two
        // languages on top of each other passes.
        int shown = 0;
        for (const std::string& other : AUtils::getLocalisationSuffixes()) {
            axle::Node* description = findBelow(find("ScrollMenu"), "Description" + other);
            ASSERT_NE(description, nullptr) << other;
            if (description->isVisible()) ++shown;
            EXPECT_EQ(description->isVisible(), other == suffix);
        }
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(find("settingsLayer/CalculatorLayer/BG/Caption" + suffix)->isVisible());
        tapNode("SettingsBtn");
        press("settingsLayer/Level1/PlayTimeBtn");
        solveGate();
        ASSERT_TRUE(choiceShown());
        EXPECT_TRUE(findAnywhere("PlayTimeLayer/BG/DayCaption" + suffix)->isVisible());
        EXPECT_TRUE(findAnywhere("PlayTimeLayer/BG/Minutes45/Label" + suffix)->isVisible());
        // Checks one other language as hidden: English, or Russian when English is the language
        // under test.
        EXPECT_FALSE(
            findAnywhere("PlayTimeLayer/BG/Minutes45/Label" + std::string(suffix == "EN" ? "RU" : "EN"))->isVisible());
    }
}

}  // namespace

namespace {

class PlayTimeScreenTest : public PlayTimeTest, public ::testing::WithParamInterface<vroomly::testing::ScreenSize> {};

// The evening, its gear, and every choice and caption of the grown-up's panel are on the screen.
TEST_P(PlayTimeScreenTest, TheEveningAndTheChoiceAreWhollyOnTheScreen) {
    // Comes before the scene is created, so the evening is laid out for this size.
    useScreen(GetParam());
    useUp(10);
    run(GoodnightScene::createScene());
    // Waits out the length of the sunset, so the gear and the cars are measured after it.
    stepSeconds(GoodnightScene::kSunsetSeconds);
    axle::Node* gear = findAnywhere("SettingsBtn");
    ASSERT_NE(gear, nullptr);
    expectOnScreen(gear->getBoundingBox(), "the gear");
    for (const char* car : {"FireTruck", "Taxi", "IcecreamVan"}) {
        axle::Node* parked = findAnywhere(std::string("Cars/") + car);
        ASSERT_NE(parked, nullptr);
        expectOnScreen(parked->getBoundingBox(), car);
    }
    tap(centreOf(gear));
    stepSeconds(1);
    solveGate();
    ASSERT_TRUE(choiceShown());
    axle::Node* bg = findAnywhere("PlayTimeLayer/BG");
    for (axle::Node* child : bg->getChildren()) {
        // Captions of other languages and buttons not on offer are hidden, and their boxes do not
        // matter.
        if (!child->isVisible()) continue;
        // The child's box is in the panel's coordinates, so two opposite corners are converted to
        // world space and the size is taken from their difference. That way the panel's own scale
        // counts: 100 units wide at a scale of 0.5 gives 50.
        axle::Rect box = child->getBoundingBox();
        axle::Vec2 corner = bg->convertToWorldSpace(box.origin);
        axle::Vec2 far = bg->convertToWorldSpace(box.origin + axle::Vec2(box.size.width, box.size.height));
        expectOnScreen(axle::Rect(corner, axle::Size(far.x - corner.x, far.y - corner.y)), child->getName());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PlayTimeScreenTest, ::testing::ValuesIn(vroomly::testing::kScreenSizes),
                         vroomly::testing::screenSizeName);

}  // namespace
