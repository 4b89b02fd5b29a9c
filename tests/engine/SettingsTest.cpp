#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "axle/platform/Settings.h"

using namespace axle;
using axle::testing::EngineTest;
using axle::testing::readFile;
using axle::testing::TempDir;

namespace {

class SettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        relaunch();
    }
    void TearDown() override {
        settings()->setPath("");
        EngineTest::TearDown();
    }
    Settings* settings() { return Settings::getInstance(); }
    // What a new launch of the game sees: the values come from the file alone.
    void relaunch() { settings()->setPath(path); }
    int errorLines() const {
        int n = 0;
        for (const LogLine& line : logLines())
            if (line.priority == LogPriority::Error) ++n;
        return n;
    }

    TempDir dir;
    std::string path = dir.file("settings.json");
};

TEST_F(SettingsTest, ValuesSurviveARelaunch) {
    EXPECT_FALSE(settings()->getBool("isSoundDisabled"));
    EXPECT_TRUE(settings()->getBool("SoundEnabled", true));
    EXPECT_EQ(settings()->getInteger("timeFromLastAds", 7), 7);

    settings()->setBool("isSoundDisabled", true);
    settings()->setInteger("timeFromLastAds", 1'799'999'970);
    settings()->setInteger("negative", -5);
    relaunch();

    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 1'799'999'970);
    EXPECT_EQ(settings()->getInteger("negative"), -5);
    // A key read as the other type falls back to the default rather than guessing.
    EXPECT_EQ(settings()->getInteger("isSoundDisabled", 9), 9);
    EXPECT_TRUE(settings()->getBool("timeFromLastAds", true));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(errorLines(), 0);
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideAndTheGameStartsOnDefaults) {
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"garbage", "\x01\x02 not a settings file"},
        {"empty", ""},
        {"cut off mid-write", "{\"isSoundDisabled\": tr"},
        {"not an object", "[true, 1]"},
        {"foreign value", "{\"isSoundDisabled\": \"yes\"}"},
        {"integer too large", "{\"timeFromLastAds\": 10000000000000000000}"},
    };
    for (const auto& [what, content] : damaged) {
        SCOPED_TRACE(what);
        dir.write("settings.json", content);
        int errorsBefore = errorLines();
        relaunch();

        EXPECT_TRUE(settings()->getBool("isSoundDisabled", true));
        EXPECT_EQ(settings()->getInteger("timeFromLastAds", 3), 3);
        EXPECT_EQ(readFile(path + ".damaged"), content);
        ASSERT_EQ(errorLines(), errorsBefore + 1);
        EXPECT_NE(logLines().back().text.find(path + ".damaged"), std::string::npos) << logLines().back().text;

        settings()->setInteger("timeFromLastAds", 11);
        relaunch();
        EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 11);
        EXPECT_EQ(errorLines(), errorsBefore + 1);
        std::filesystem::remove(path);
    }
}

TEST_F(SettingsTest, CrashDuringAWriteLosesNothingWrittenBefore) {
    settings()->setBool("isSoundDisabled", true);
    settings()->setInteger("timeFromLastAds", 100);
    // The process died after writing half of the next file, before the rename.
    dir.write("settings.json.tmp", "{\"isSoundDisabled\": false, \"timeFr");
    relaunch();

    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 100);
    EXPECT_EQ(errorLines(), 0);
    settings()->setInteger("timeFromLastAds", 200);
    relaunch();
    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 200);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SettingsTest, FailedWriteKeepsTheLastGoodFileAndSaysSo) {
    settings()->setInteger("timeFromLastAds", 100);
    // Something in the way of the temporary file makes the next write fail.
    dir.write("settings.json.tmp/blocker", "");
    settings()->setInteger("timeFromLastAds", 200);

    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 200);
    ASSERT_EQ(errorLines(), 1);
    EXPECT_NE(logLines().back().text.find("could not be written"), std::string::npos);
    std::filesystem::remove_all(path + ".tmp");
    relaunch();
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 100);
}

TEST_F(SettingsTest, ObserversHearEverySetAsText) {
    std::vector<std::pair<std::string, std::string>> heard;
    int id = settings()->addObserver([&](const std::string& key, const std::string& value) {
        heard.emplace_back(key, value);
        // What the observer hears is already on disk.
        EXPECT_NE(readFile(path).find(key), std::string::npos);
    });
    settings()->setBool("isSoundDisabled", true);
    settings()->setBool("isSoundDisabled", false);
    settings()->setInteger("timeFromLastAds", -30);
    settings()->removeObserver(id);
    settings()->setInteger("timeFromLastAds", 1);

    using Heard = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(heard, (Heard{{"isSoundDisabled", "true"}, {"isSoundDisabled", "false"}, {"timeFromLastAds", "-30"}}));
}

TEST_F(SettingsTest, WithoutAPathValuesLiveInMemory) {
    settings()->setPath("");
    settings()->setBool("isSoundDisabled", true);
    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    EXPECT_TRUE(settings()->flush());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
