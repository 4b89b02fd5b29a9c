#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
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

    // The temporary files in the settings folder.
    std::vector<std::string> temps() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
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
    EXPECT_TRUE(temps().empty());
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
    // A process died after writing half of the next file, before the rename; another one is writing now.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string half = "{\"isSoundDisabled\": false, \"timeFr";
    dir.write("settings.json.tmp-" + std::to_string(gone), half);
    dir.write("settings.json.tmp", half);
    const std::string writing = "settings.json.tmp-" + std::to_string(getppid());
    dir.write(writing, half);
    relaunch();
    EXPECT_EQ(temps(), std::vector<std::string>{writing});
    std::filesystem::remove(dir.file(writing));

    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 100);
    EXPECT_EQ(errorLines(), 0);
    settings()->setInteger("timeFromLastAds", 200);
    relaunch();
    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 200);
    EXPECT_TRUE(temps().empty());
}

TEST_F(SettingsTest, FailedWriteKeepsTheLastGoodFileAndSaysSo) {
    settings()->setInteger("timeFromLastAds", 100);
    // Something in the way of the temporary file makes the next write fail.
    const std::string temp = path + ".tmp-" + std::to_string(getpid());
    std::filesystem::create_directories(temp + "/blocker");
    settings()->setInteger("timeFromLastAds", 200);

    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 200);
    ASSERT_EQ(errorLines(), 1);
    EXPECT_NE(logLines().back().text.find("could not be written"), std::string::npos);
    std::filesystem::remove_all(temp);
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

// `--settings /dev/null` must not move the null device aside or put a file in its place. A link
// to it stands in for it here: a rename replaces the link, never the device.
TEST_F(SettingsTest, APathThatIsNoFileIsNeverMovedAsideOrReplaced) {
    const struct {
        const char* what;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"a link to the null device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path notAFile = dir.file(std::string("not-a-file-") + c.what);
        c.make(notAFile);
        const auto kind = std::filesystem::symlink_status(notAFile).type();
        settings()->setPath(notAFile.string());
        settings()->setBool("isSoundDisabled", true);
        EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
        EXPECT_TRUE(settings()->flush());
        EXPECT_EQ(std::filesystem::symlink_status(notAFile).type(), kind);
        EXPECT_FALSE(std::filesystem::exists(notAFile.string() + ".damaged"));
        EXPECT_EQ(errorLines(), 0);
    }
    EXPECT_TRUE(temps().empty());
}

TEST_F(SettingsTest, WithoutAPathValuesLiveInMemory) {
    settings()->setPath("");
    settings()->setBool("isSoundDisabled", true);
    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    EXPECT_TRUE(settings()->flush());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace

TEST_F(SettingsTest, TwoGamesWritingOneFileNeverShowAPartOfAVersion) {
    settings()->setInteger("timeFromLastAds", 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < 1500; ++i) settings()->setInteger("timeFromLastAds", i);
            _exit(0);
        }
        writers.push_back(pid);
    }
    int torn = 0, reads = 0;
    auto running = [&] {
        for (pid_t pid : writers)
            if (waitpid(pid, nullptr, WNOHANG) == 0) return true;
        return false;
    };
    while (running()) {
        ++reads;
        nlohmann::json doc = nlohmann::json::parse(readFile(path), nullptr, false);
        if (doc.is_discarded() || !doc.contains("timeFromLastAds")) ++torn;
    }
    for (pid_t pid : writers) waitpid(pid, nullptr, 0);
    EXPECT_EQ(torn, 0) << "in " << reads << " reads";
    relaunch();
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 1499);
    EXPECT_EQ(errorLines(), 0);
}
