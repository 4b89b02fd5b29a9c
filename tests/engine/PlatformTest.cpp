/*
 * Checks how the platform layer picks a language, opens addresses and produces random numbers. The
 * language and opener tests steer it through environment variables, which EnvironmentOverride puts
 * back, and through process-wide settings, which TearDown resets. The random tests replay fixed
 * seeds and compare the results with std::mt19937 and the C library's own generator.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "axle/platform/Platform.h"
#include "axle/platform/Random.h"

using namespace axle;
using axle::testing::EngineTest;
using axle::testing::readFile;
using axle::testing::TempDir;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentOverride {
public:
    void set(const std::string& name, const std::string& value) {
        const char* old = getenv(name.c_str());
        // The old value is copied into a string before setenv runs, since setenv may invalidate
        // the pointer from getenv.
        _saved.push_back({name, old != nullptr, old ? old : ""});
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvironmentOverride() {
        // Undone in reverse, so a variable set twice ends at its first value. LC_ALL set to "" and
        // then to "de_DE.UTF-8" goes back to "" and then to what it held before the test; forward
        // order would leave it empty.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->existed)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        // Tells a variable that was absent from one that was empty, so the first is unset again
        // and not left as "".
        bool existed;
        std::string value;
    };
    std::vector<Saved> _saved;
};

class PlatformTest : public EngineTest {
protected:
    // These settings are static and would carry over into the next test.
    void TearDown() override {
        Platform::useSystemLanguage();
        Platform::setDesktopOpenerEnabled(false);
        Platform::clearOpenedURLs();
        EngineTest::TearDown();
    }
};

TEST_F(PlatformTest, MapsLocalesToLanguageCodes) {
    struct Case {
        const char* locale;
        int code;
    };
    // The country, the encoding and an "@" suffix do not affect the code. A language without an
    // entry of its own, such as "ko" or "sv", gets 0, the same as English.
    const Case cases[] = {
        {"ru_RU.UTF-8", 7},  {"ru", 7},    {"en_US", 0}, {"en_GB.UTF-8", 0}, {"de_DE", 4},  {"fr_FR@euro", 2},
        {"zh_CN", 1},        {"it_IT", 3}, {"es_ES", 5}, {"nl_NL", 6},       {"C", 0},      {"POSIX", 0},
        {"C.UTF-8", 0},      {"", 0},      {"pt_BR", 8}, {"pl_PL.UTF-8", 9}, {"uk_UA", 10}, {"tr_TR", 11},
        {"ja_JP.UTF-8", 12}, {"ko_KR", 0}, {"sv_SE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(static_cast<int>(Platform::languageFromLocale(c.locale)), c.code);
    }
}

TEST_F(PlatformTest, LanguageComesFromTheEnvironmentUnlessSet) {
    EnvironmentOverride env;
    // The three stronger variables are present but empty, which has to count as not given, so LANG
    // decides. Each later set() then fills a variable that outranks the one before.
    env.set("LANGUAGE", "");
    env.set("LC_ALL", "");
    env.set("LC_MESSAGES", "");
    env.set("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(Platform::getCurrentLanguage(), LanguageType::Russian);
    env.set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(Platform::getCurrentLanguage(), LanguageType::German);
    // A list of preferences, of which the first entry is taken.
    env.set("LANGUAGE", "fr:en");
    EXPECT_EQ(Platform::getCurrentLanguage(), LanguageType::French);

    Platform::setLanguage(LanguageType::Russian);
    EXPECT_EQ(Platform::getCurrentLanguage(), LanguageType::Russian);
    Platform::useSystemLanguage();
    // The environment still says French, so dropping the explicit choice brings that back.
    EXPECT_EQ(Platform::getCurrentLanguage(), LanguageType::French);
}

TEST_F(PlatformTest, OpenedAddressesAreRecordedAndObserved) {
    std::vector<std::string> heard;
    int id = Platform::addURLObserver([&](const std::string& url) { heard.push_back(url); });
    EXPECT_TRUE(Platform::openURL("market://details?id=com.example.vroomly"));
    EXPECT_TRUE(Platform::openURL("https://example.com/"));
    // Removing the observer ends only the notifications: two addresses are heard, but all three
    // are recorded.
    Platform::removeURLObserver(id);
    EXPECT_TRUE(Platform::openURL("https://example.com/again"));

    EXPECT_EQ(heard, (std::vector<std::string>{"market://details?id=com.example.vroomly", "https://example.com/"}));
    EXPECT_EQ(Platform::getOpenedURLs().size(), 3u);
    EXPECT_EQ(Platform::getOpenedURLs().back(), "https://example.com/again");
}

TEST_F(PlatformTest, DesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    const std::string received = dir.file("received");
    // A stand-in opener that writes down how many arguments it got and the first one.
    dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" + received + "\"\n");
    // The script needs the execute permission to be started as a program.
    std::filesystem::permissions(dir.file("bin/xdg-open"), std::filesystem::perms::owner_all);
    EnvironmentOverride env;
    env.set("PATH", dir.file("bin") + ":" + getenv("PATH"));
    Platform::setDesktopOpenerEnabled(true);

    // A shell would split this at the spaces and run both touch commands, leaving the files
    // checked for below.
    const std::string hostile =
        "https://example.com/?q=$(touch " + dir.file("pwned") + ") 'a b';touch " + dir.file("pwned2") + " --help";
    EXPECT_TRUE(Platform::openURL(hostile));
    // The opener runs as a separate process, so its output can be read only after it has finished.
    Platform::waitForOpeners();
    // The first line is the argument count, 1, followed by the unchanged address.
    EXPECT_EQ(readFile(received), "1\n" + hostile);
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned2")));

    // Not an address: an option or a local path is never handed to the opener.
    std::filesystem::remove(received);
    // An address needs a scheme with something behind it, so "market:" is refused too. The
    // received file was removed just before, so its return would mean that an opener ran.
    for (const char* refused : {"--help", "-x:y", "/etc/passwd", "", "market:"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Platform::openURL(refused));
    }
    Platform::waitForOpeners();
    EXPECT_FALSE(std::filesystem::exists(received));
    // One accepted and five refused addresses: refused ones are recorded as well.
    EXPECT_EQ(Platform::getOpenedURLs().size(), 6u);
}

struct Draws {
    std::vector<std::uint32_t> engine;
    std::vector<unsigned> device;
    std::vector<long> lcg;
    bool operator==(const Draws&) const = default;
};

Draws drawAfterSeed(unsigned seed) {
    Random::setSeed(seed);
    Draws d;
    // The draws are interleaved on purpose: the engine's values can match an undisturbed twister
    // later only if the other two sources take nothing from it.
    for (int i = 0; i < 4; ++i) {
        d.engine.push_back(Random::engine()());
        d.device.push_back(Random::deviceSeed());
        d.lcg.push_back(Random::lrand48());
    }
    return d;
}

TEST_F(PlatformTest, FixedSeedReplaysAllThreeRandomSources) {
    Draws first = drawAfterSeed(1234);
    EXPECT_EQ(drawAfterSeed(1234), first);
    EXPECT_NE(drawAfterSeed(1235), first);
    EXPECT_TRUE(Random::hasFixedSeed());

    // The shared engine is the standard 32-bit twister with that seed.
    std::mt19937 reference(1234);
    for (std::uint32_t v : first.engine) EXPECT_EQ(v, reference());
    // A twister seeded from the device stand-in does not replay the shared engine.
    EXPECT_NE(first.device[0], 1234u);
    // Covers code that seeds its own twister from the device: it must not run in step with the
    // shared one.
    std::mt19937 fromDevice(first.device[0]);
    EXPECT_NE(fromDevice(), first.engine[0]);
}

TEST_F(PlatformTest, Lrand48FollowsThe48BitRecurrence) {
    std::uint64_t x = 0x330E;  // srand48(0)
    Random::srand48(0);
    for (int i = 0; i < 6; ++i) {
        // The product can exceed 64 bits, but unsigned wrapping drops only multiples of 2^64,
        // which do not change the remainder modulo 2^48.
        x = (0x5DEECE66Dull * x + 0xB) % (1ull << 48);
        // Shifting 48 bits right by 17 leaves the top 31, hence the range from 0 to 2^31 - 1
        // checked below.
        EXPECT_EQ(Random::lrand48(), static_cast<long>(x >> 17));
    }
    // Same sequence as the C library's generator, high seed bits ignored as it does.
    for (long seed : {0L, 1L, 42L, -7L, 0x1234567890L}) {
        SCOPED_TRACE(seed);
        Random::srand48(seed);
        ::srand48(seed);
        for (int i = 0; i < 5; ++i) {
            long ours = Random::lrand48();
            EXPECT_EQ(ours, ::lrand48());
            EXPECT_GE(ours, 0);
            // 1L << 31 needs a long wider than 32 bits.
            EXPECT_LT(ours, 1L << 31);
        }
    }
    // setSeed seeds it as srand48 would.
    Random::setSeed(42);
    ::srand48(42);
    EXPECT_EQ(Random::lrand48(), ::lrand48());
}

}  // namespace
