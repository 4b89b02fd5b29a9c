/*
 * Checks that Settings keeps its keys and values in a JSON file through relaunches, damage,
 * broken-off writes and file kinds it must not touch. Calling setPath() again stands for a new
 * launch, so what is read after it comes from the file and not from memory. Settings is one object
 * for the whole process, which is why the fixture points it at a path of its own and detaches it
 * afterwards. The error log is the second thing under test: most checks compare a count taken
 * before a step with the count after it. Two tests fork real child processes, because names of
 * temporary files carry a process id.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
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

// GoogleTest builds a new fixture object for each test, so dir and path belong to one test, while
// the Settings object behind settings() lives on from test to test.
class SettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // No settings file has been written at this point, so a test starts on defaults and with
        // no error logged.
        relaunch();
    }
    void TearDown() override {
        // An empty path keeps values in memory only, so the shared object no longer points into
        // this test's folder when dir is destroyed.
        settings()->setPath("");
        EngineTest::TearDown();
    }
    Settings* settings() { return Settings::getInstance(); }
    // What a new launch of the game sees: the values come from the file alone.
    void relaunch() { settings()->setPath(path); }
    // The log keeps growing within a test. Tests that loop therefore take this count before a step
    // and expect it to rise by exactly one.
    int errorLines() const {
        int n = 0;
        for (const LogLine& line : logLines())
            if (line.priority == LogPriority::Error) ++n;
        return n;
    }

    // The temporary files in the settings folder.
    std::vector<std::string> temps() const {
        // The iterator does not enter subfolders, and ".tmp" may stand anywhere in a name, so both
        // "settings.json.tmp" and "settings.json.tmp-123" are found, but nothing inside "real/"
        // is.
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    // Must stay declared before path, whose initializer calls dir.file(); members are initialized
    // in the order of their declaration.
    TempDir dir;
    std::string path = dir.file("settings.json");
};

TEST_F(SettingsTest, ValuesSurviveARelaunch) {
    EXPECT_FALSE(settings()->getBool("isSoundDisabled"));
    EXPECT_TRUE(settings()->getBool("SoundEnabled", true));
    EXPECT_EQ(settings()->getInteger("timeFromLastAds", 7), 7);

    // No flush() follows these sets: each one has to reach the file by itself for the relaunch to
    // find it.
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
    // One bad value condemns the whole file, even when the JSON itself parses. The last number,
    // 10^19, is above the signed 64-bit limit of about 9.22 * 10^18 yet below the unsigned one of
    // about 1.84 * 10^19, so it can parse as a number and still not fit a signed integer.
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
        // The bytes are kept exactly as they were. The name is the same in each round, so a newer
        // damaged file has to replace the one kept before.
        EXPECT_EQ(readFile(path + ".damaged"), content);
        // Stops the test here if no line was added, because the next check reads the last log
        // line.
        ASSERT_EQ(errorLines(), errorsBefore + 1);
        EXPECT_NE(logLines().back().text.find(path + ".damaged"), std::string::npos) << logLines().back().text;

        // The first set after the damage must create a whole new file: the second launch reads 11
        // from it and logs nothing more.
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
    // _exit() ends the child without running exit handlers or flushing output buffers copied from
    // the test process.
    if (gone == 0) _exit(0);
    // Until it is waited for, a dead child still holds its process id; after this call the id
    // names no process.
    waitpid(gone, nullptr, 0);
    const std::string half = "{\"isSoundDisabled\": false, \"timeFr";
    dir.write("settings.json.tmp-" + std::to_string(gone), half);
    dir.write("settings.json.tmp", half);
    // The parent of the test process is alive all through the test, so a temporary file with its
    // id looks like a write still under way.
    const std::string writing = "settings.json.tmp-" + std::to_string(getppid());
    dir.write(writing, half);
    relaunch();
    // Of the three leftovers, the launch removes the one of the dead process and the one without
    // an id, and keeps the one whose process lives.
    EXPECT_EQ(temps(), std::vector<std::string>{writing});
    std::filesystem::remove(dir.file(writing));

    // The half-written files say false for this key, so true shows that none of them was taken for
    // the settings.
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
    // This is the temporary name for the current process. A folder cannot be opened for writing as
    // a file, and since it is not empty a plain remove cannot clear it either.
    std::filesystem::create_directories(temp + "/blocker");
    settings()->setInteger("timeFromLastAds", 200);

    // The new value counts for the running game although it did not reach the disk; only the
    // relaunch below goes back to 100.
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
    // The set after this one must not be heard, so the list ends at three entries.
    settings()->removeObserver(id);
    settings()->setInteger("timeFromLastAds", 1);

    using Heard = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(heard, (Heard{{"isSoundDisabled", "true"}, {"isSoundDisabled", "false"}, {"timeFromLastAds", "-30"}}));
}

// What is not a regular file is never read, replaced, moved aside or opened for writing.
TEST_F(SettingsTest, LeavesAnythingButARegularFileAlone) {
    struct Case {
        // Also the exact text isUsablePath() gives as its reason and a part of the logged line, so
        // rewording a label here breaks the checks.
        const char* what;
        std::function<bool(const std::string&)> make;  // false when this machine cannot make one
        std::function<bool(const struct stat&)> stillIs;
    };
    const Case cases[] = {
        {"a character device",
         [](const std::string& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         [](const struct stat& st) { return S_ISCHR(st.st_mode) != 0; }},
        {"a FIFO", [](const std::string& at) { return ::mkfifo(at.c_str(), 0666) == 0; },
         [](const struct stat& st) { return S_ISFIFO(st.st_mode) != 0; }},
        {"a socket",
         [](const std::string& at) {
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
             // Binding creates the socket's file, which stays in the folder after the descriptor
             // is closed.
             bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return made;
         },
         [](const struct stat& st) { return S_ISSOCK(st.st_mode) != 0; }},
        {"a folder", [](const std::string& at) { return std::filesystem::create_directory(at); },
         [](const struct stat& st) { return S_ISDIR(st.st_mode) != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before may have left a folder here, and each maker needs the name to be free.
        std::filesystem::remove_all(path);
        // A kind that cannot be made fails the test but does not end it, so the remaining kinds
        // are still tried.
        if (!c.make(path)) {
            ADD_FAILURE() << "cannot make " << c.what << ": " << std::strerror(errno);
            continue;
        }
        int errorsBefore = errorLines();
        std::string reason;
        EXPECT_FALSE(Settings::isUsablePath(path, reason));
        EXPECT_EQ(reason, c.what);
        relaunch();
        EXPECT_FALSE(settings()->isWritable());
        ASSERT_EQ(errorLines(), errorsBefore + 1);
        EXPECT_NE(logLines().back().text.find(c.what), std::string::npos) << logLines().back().text;
        // Values still work from memory, while flush() reports false because there is nowhere to
        // write them.
        settings()->setBool("isSoundDisabled", true);
        EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
        EXPECT_FALSE(settings()->flush());
        struct stat st {};
        // lstat() looks at the entry itself and would not follow a link put in its place.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(c.stillIs(st));
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        EXPECT_TRUE(temps().empty());
        EXPECT_EQ(errorLines(), errorsBefore + 1) << "said once";
    }
    std::filesystem::remove_all(path);
}

TEST_F(SettingsTest, FollowsASymbolicLinkAndWritesItsTargetInPlace) {
    std::filesystem::create_directories(dir.path() / "real");
    const std::string target = dir.write("real/settings.json", "{\"timeFromLastAds\": 5}\n");
    // The link's text is relative, so it is resolved from the folder that holds the link.
    std::filesystem::create_symlink("real/settings.json", path);
    relaunch();
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 5);
    settings()->setInteger("timeFromLastAds", 6);
    // Renaming a new file onto path would have replaced the link with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(nlohmann::json::parse(readFile(target))["timeFromLastAds"], 6);
    // Counts the entries in the target's folder directly, since temps() looks only at the folder
    // above.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "real"), {}), 1) << "no temporary left";

    // A damaged target is moved aside next to itself; the link stays and names the new file.
    dir.write("real/settings.json", "{\"timeFromLastAds\": ");
    relaunch();
    EXPECT_EQ(readFile(target + ".damaged"), "{\"timeFromLastAds\": ");
    settings()->setInteger("timeFromLastAds", 7);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(nlohmann::json::parse(readFile(path))["timeFromLastAds"], 7);

    // A link to nothing yet makes its target; a loop is said to be one and left alone.
    std::filesystem::remove(path);
    std::filesystem::create_symlink("real/later.json", path);
    relaunch();
    settings()->setInteger("timeFromLastAds", 8);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(nlohmann::json::parse(readFile(dir.file("real/later.json")))["timeFromLastAds"], 8);
    std::filesystem::remove(path);
    // The link names itself, so following it never reaches a file.
    std::filesystem::create_symlink("settings.json", path);
    std::string reason;
    EXPECT_FALSE(Settings::isUsablePath(path, reason));
    EXPECT_EQ(reason, "a loop of symbolic links");
    relaunch();
    EXPECT_FALSE(settings()->isWritable());
    EXPECT_NE(logLines().back().text.find("a loop of symbolic links"), std::string::npos);
    settings()->setInteger("timeFromLastAds", 9);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    std::filesystem::remove(path);
}

TEST_F(SettingsTest, LeavesAReadOnlyFileAsItIsAndSaysSo) {
    for (const std::string content : {"{\"timeFromLastAds\": 5}\n", "{\"timeFromLastAds\": "}) {
        SCOPED_TRACE(content);
        dir.write("settings.json", content);
        // Replaces the whole mode, so the owner loses the right to write.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        int errorsBefore = errorLines();
        relaunch();
        // Only the complete content ends in a newline. It yields the stored 5, while the cut-off
        // one yields the default 3.
        const bool whole = content.back() == '\n';
        EXPECT_EQ(settings()->getInteger("timeFromLastAds", 3), whole ? 5 : 3);
        ASSERT_EQ(errorLines(), errorsBefore + 1);
        EXPECT_NE(logLines().back().text.find("read-only"), std::string::npos) << logLines().back().text;
        settings()->setInteger("timeFromLastAds", 6);
        EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 6);
        EXPECT_EQ(readFile(path), content);
        // Even damaged content stays under its own name when the file is read-only.
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        EXPECT_TRUE(temps().empty());
        std::filesystem::remove(path);
    }
}

TEST_F(SettingsTest, WithoutAPathValuesLiveInMemory) {
    settings()->setPath("");
    settings()->setBool("isSoundDisabled", true);
    EXPECT_TRUE(settings()->getBool("isSoundDisabled"));
    // With no path there is nothing to save, which counts as success, unlike a path that cannot be
    // used.
    EXPECT_TRUE(settings()->flush());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace

TEST_F(SettingsTest, TwoGamesWritingOneFileNeverShowAPartOfAVersion) {
    // Puts a complete file in place before the reading starts, so a read that finds none or a part
    // of one counts as torn.
    settings()->setInteger("timeFromLastAds", 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        if (pid == 0) {
            // The child inherits the path set before the fork but has its own process id. It
            // writes the file 1500 times and ends on 1499.
            for (int i = 0; i < 1500; ++i) settings()->setInteger("timeFromLastAds", i);
            // Without this the child would go on with the loop, fork a child of its own and run
            // the rest of the test.
            _exit(0);
        }
        writers.push_back(pid);
    }
    int torn = 0, reads = 0;
    // With WNOHANG, waitpid() returns 0 while a child still runs, its id once when it has ended,
    // and -1 after that. Anything but 0 therefore counts as finished.
    auto running = [&] {
        for (pid_t pid : writers)
            if (waitpid(pid, nullptr, WNOHANG) == 0) return true;
        return false;
    };
    while (running()) {
        ++reads;
        // The last argument turns exceptions off: broken or empty text gives a discarded value,
        // which is counted below.
        nlohmann::json doc = nlohmann::json::parse(readFile(path), nullptr, false);
        if (doc.is_discarded() || !doc.contains("timeFromLastAds")) ++torn;
    }
    for (pid_t pid : writers) waitpid(pid, nullptr, 0);
    EXPECT_EQ(torn, 0) << "in " << reads << " reads";
    relaunch();
    // Both writers end on the same value, so the result does not depend on which of them finishes
    // last.
    EXPECT_EQ(settings()->getInteger("timeFromLastAds"), 1499);
    EXPECT_EQ(errorLines(), 0);
}
