/*
 * Checks the buttons laid over a level: where Home, Reload and Next lead, when they show an ad,
 * how the sound switch works and where the controls sit on a wide screen. The tests start a level,
 * tap a control and compare counters, stored settings and recorded service calls with what was
 * expected. Ad pacing rests on a stored time stamp, so where it matters the clock is set first and
 * the tap comes after.
 */
#include <string>
#include <vector>

#include "ShellTest.h"
#include "app/AdPacing.h"
#include "app/NativeInterface.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/platform/Clock.h"
#include "axle/platform/Settings.h"
#include "axle/ui/CheckBox.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"

namespace {

using vroomly::testing::ShellTest;

class GameMenuLayerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Whole seconds, read after the base set-up, so that tap times can be given as offsets
        // from the launch.
        _launch = axle::Clock::nowSeconds();
    }

    int lastAdTime() const { return axle::Settings::getInstance()->getInteger(NativeInterface::kLastAdTimeKey); }

    std::int64_t _launch = 0;
};

TEST_F(GameMenuLayerTest, HomeAndNextShowAnAdOnlyWhenMoreThanAMinuteHasPassed) {
    struct Tap {
        int secondsAfterLaunch;
        bool ad;
    };
    // Start-up stores launch - 30; the first ad is shown at +31, the next one 61 s after it.
    const std::vector<Tap> taps{{30, false}, {31, true}, {91, false}, {92, true}, {100, false}};
    for (const char* button : {"BtnHome", "BtnNext"}) {
        SCOPED_TRACE(button);
        // Rewinds the stamp for the second button, whose taps begin at +30 again after the first
        // button's ended at +100. With the stamp at -30, a tap at +30 comes exactly 60 s later and
        // shows nothing, while +31 is 61 s later and shows an ad.
        axle::Settings::getInstance()->setInteger(NativeInterface::kLastAdTimeKey, static_cast<int>(_launch - 30));
        int stored = lastAdTime();
        for (const Tap& t : taps) {
            SCOPED_TRACE(t.secondsAfterLaunch);
            axle::Clock::set(static_cast<double>(_launch + t.secondsAfterLaunch));
            startLevel("TaxiScene");
            int ads = adsShown();
            tapNode(std::string("GameMenuLayer/") + button);
            EXPECT_EQ(adsShown() - ads, t.ad ? 1 : 0);
            // The expected stamp moves only with a shown ad: the refused tap at +91 leaves it at
            // +31, so +92 is 61 s after it and an ad is due again.
            if (t.ad) stored = static_cast<int>(_launch + t.secondsAfterLaunch);
            EXPECT_EQ(lastAdTime(), stored);
            EXPECT_EQ(runningSceneName(), std::string(button) == "BtnHome" ? "MenuScene" : "FireScene");
        }
    }
}

// The clock as a device may report it: past 2^31 s, where a 32-bit stamp turns negative, near
// 2^32, and set back by hand between two taps.
TEST_F(GameMenuLayerTest, AdPacingHoldsForAnyClock) {
    // Shifted as 64-bit values, since neither result fits a 32-bit int.
    constexpr std::int64_t k2to31 = std::int64_t{1} << 31;
    constexpr std::int64_t k2to32 = std::int64_t{1} << 32;
    constexpr std::int64_t kDay = 86400;
    struct Tap {
        std::int64_t clock;
        bool ad;
    };
    struct Row {
        const char* name;
        std::int64_t launch;
        std::vector<Tap> taps;
    };
    // Where the clock goes back, the wait starts over at the first tap that sees the earlier time.
    // In the ten-second row the ad comes at +31 and the tap at +21 shows none; the next ad is due
    // 61 s after that tap, at +82, and not 61 s after the ad, at +92.
    const std::vector<Row> rows{
        {"launch just before 2^31",
         k2to31 - 10,
         {{k2to31 + 20, false}, {k2to31 + 21, true}, {k2to31 + 81, false}, {k2to31 + 82, true}}},
        {"launch past 2^31",
         2200000000,
         {{2200000030, false}, {2200000031, true}, {2200000042, false}, {2200000092, true}}},
        {"launch just before 2^32",
         k2to32 - 5,
         {{k2to32 + 25, false}, {k2to32 + 26, true}, {k2to32 + 86, false}, {k2to32 + 87, true}}},
        {"set back a day after an ad",
         k2to31 + 100,
         {{k2to31 + 131, true},
          {k2to31 + 131 - kDay, false},
          {k2to31 + 191 - kDay, false},
          {k2to31 + 192 - kDay, true}}},
        {"set back across 2^31",
         k2to31 + 20,
         {{k2to31 + 51, true}, {k2to31 - 100, false}, {k2to31 - 40, false}, {k2to31 - 39, true}}},
        {"set back ten seconds",
         1800000000,
         {{1800000031, true}, {1800000021, false}, {1800000081, false}, {1800000082, true}}},
        {"set back before launch", 1800000000, {{1799999000, false}, {1799999061, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        axle::Clock::set(static_cast<double>(row.launch));
        // Starts the pacing from the row's own launch, so the stamp left by the row before does
        // not count. The clock has to be set first.
        AdPacing::startClock();
        for (const Tap& t : row.taps) {
            SCOPED_TRACE(t.clock);
            axle::Clock::set(static_cast<double>(t.clock));
            startLevel("TaxiScene");
            // Ads add up over the rows, so a tap is judged by the difference it makes.
            const int ads = adsShown();
            tapNode("GameMenuLayer/BtnNext");
            EXPECT_EQ(adsShown() - ads, t.ad ? 1 : 0);
        }
    }
}

TEST_F(GameMenuLayerTest, ReloadOpensTheLevelAgainWithoutAdOrPacing) {
    // Far enough past the launch for an ad to be due, so a count of zero shows that Reload skips
    // the pacing and was not just too early.
    axle::Clock::set(static_cast<double>(_launch + 500));
    AScene* first = startLevel("FireScene");
    const int stored = lastAdTime();
    std::vector<std::string> written;
    // Notes a write to any key until removeObserver. The lambda refers to the local vector, so the
    // observer has to go before the test returns.
    int observer = axle::Settings::getInstance()->addObserver(
        [&](const std::string& key, const std::string&) { written.push_back(key); });
    // Drops the calls made by opening the level the first time, so the single screen line expected
    // below belongs to the reload.
    clearServiceCalls();

    tapNode("GameMenuLayer/BtnReload");

    axle::Settings::getInstance()->removeObserver(observer);
    EXPECT_EQ(adsShown(), 0);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(lastAdTime(), stored);
    ASSERT_NE(runningLevel(), first);
    EXPECT_EQ(runningLevel()->getSceneName(), "FireScene");
    EXPECT_EQ(MenuScene::_currentSceneIndex, 1);
    const std::vector<std::string> screens = serviceLines("screen");
    EXPECT_EQ(screens, std::vector<std::string>{"screen GameScene"});
    EXPECT_EQ(serviceLines("event").back(), "event runScene|FireScene|restart|0");
}

TEST_F(GameMenuLayerTest, OnlyTheLiftedFingerActs) {
    // Late enough for an ad to be due, so its absence below comes from the finger having slid off.
    axle::Clock::set(static_cast<double>(_launch + 500));
    for (const char* button : {"BtnHome", "BtnReload", "BtnNext"}) {
        SCOPED_TRACE(button);
        AScene* shown = startLevel("TaxiScene");
        clearServiceCalls();
        axle::Vec2 at = centreOf(find(std::string("GameMenuLayer/") + button));
        touchDown(at);
        stepFrames(1);
        touchMove(at + axle::Vec2(3, 3));
        stepFrames(1);
        touchMove(at + axle::Vec2(300, -300));
        touchUp(at + axle::Vec2(300, -300));
        stepFrames(2);
        EXPECT_EQ(runningLevel(), shown);
        EXPECT_EQ(adsShown(), 0);
        EXPECT_TRUE(serviceLines("screen").empty());
        EXPECT_EQ(effectsPlayed("MenuScene/btn.wav"), 0) << "no click for a finger that slid off";
    }
}

// Each control answers a lifted finger with the menu's click; nothing clicks while sound is
// off, so the switch clicks when it turns sound on and not when it turns it off.
TEST_F(GameMenuLayerTest, EveryControlClicksLikeTheMenusButtons) {
    struct Row {
        const char* control;
        bool soundOff;
        int clicks;
    };
    for (Row row :
         {Row{"BtnHome", false, 1}, Row{"BtnHome", true, 0}, Row{"BtnReload", false, 1}, Row{"BtnReload", true, 0},
          Row{"BtnNext", false, 1}, Row{"BtnNext", true, 0}, Row{"BtnMusic", true, 1}, Row{"BtnMusic", false, 0}}) {
        SCOPED_TRACE(std::string(row.control) + (row.soundOff ? ", sound off" : ", sound on"));
        // Set before the level starts, because the switch takes its first state from this flag.
        ComAudioEffectWrapper::_isSoundDisabled = row.soundOff;
        startLevel();
        // Sounds from the start of the level are dropped, which leaves what the tap plays.
        clearSounds();
        tapNode(std::string("GameMenuLayer/") + row.control);
        stepFrames(1);
        EXPECT_EQ(effectsPlayed("MenuScene/btn.wav"), row.clicks);
    }
    // The last row's tap switches sound off, so the class-wide flag is put back.
    ComAudioEffectWrapper::_isSoundDisabled = false;
}

TEST_F(GameMenuLayerTest, MusicSwitchShowsAndFlipsTheSoundSwitch) {
    for (bool off : {true, false}) {
        SCOPED_TRACE(off ? "sound off at start" : "sound on at start");
        ComAudioEffectWrapper::_isSoundDisabled = off;
        startLevel();
        auto* music = find<axle::CheckBox>("GameMenuLayer/BtnMusic");
        ASSERT_NE(music, nullptr);
        // A selected box stands for sound off. The first tap has to flip the box, the flag and the
        // music together, and the second brings the flag back to where it started.
        EXPECT_EQ(music->isSelected(), off);

        tapNode("GameMenuLayer/BtnMusic");
        EXPECT_EQ(music->isSelected(), !off);
        EXPECT_EQ(ComAudioEffectWrapper::isSoundDisabled(), !off);
        EXPECT_EQ(audio().musicState(),
                  off ? axle::RecordingAudioBackend::State::Playing : axle::RecordingAudioBackend::State::Paused);

        tapNode("GameMenuLayer/BtnMusic");
        EXPECT_EQ(ComAudioEffectWrapper::isSoundDisabled(), off);
    }
}

TEST_F(GameMenuLayerTest, ControlsKeepToTheScreenEdges) {
    useScreen(1386, 640);
    startLevel();
    const float width = engine()->getVisibleSize().width;
    ASSERT_GT(width, 1136);
    struct Edge {
        const char* control;
        float left, right;  // expected gap to that screen edge, or -1
    };
    for (const Edge& e :
         {Edge{"BtnHome", 20, -1}, Edge{"BtnReload", 150, -1}, Edge{"BtnMusic", -1, 150}, Edge{"BtnNext", -1, 20}}) {
        SCOPED_TRACE(e.control);
        axle::Rect box = AUtils::convertNodeToWorldSpaceRect(find(std::string("GameMenuLayer/") + e.control));
        // A row gives one gap and -1 for the other side, and the comparison uses the side that is
        // not negative. BtnMusic, for instance, has to end 150 points short of the right edge.
        EXPECT_FLOAT_EQ(e.left >= 0 ? box.getMinX() : width - box.getMaxX(), e.left >= 0 ? e.left : e.right);
        EXPECT_FLOAT_EQ(640 - box.getMaxY(), 20);
    }
}

}  // namespace
