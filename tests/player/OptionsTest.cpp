/*
 * Checks how command-line words become options and where the settings file lies by default, by
 * direct calls without starting the player. A parse hands back the options and an error text
 * together, and an empty error means the words were accepted. The path test changes HOME and
 * XDG_DATA_HOME for the whole process, so it puts them back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Options.h"

using namespace vroomly::player;

TEST(OptionsTest, ReadsValuesInBothForms) {
    // A value may follow "=" or be the next word, and a lone "-" counts as a value, not as an
    // option.
    ParsedOptions parsed = parseOptions({"--headless", "--size=800x450", "--seed", "42", "--events", "-", "--lang",
                                         "ru", "--seconds=2.5", "--epoch", "1700000000", "--script", "a.script"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 450);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.events, "-");
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.epoch, 1700000000.0);
    EXPECT_EQ(o.script, "a.script");
    // --fps and --kiosk are parsed without --headless, since the two are refused together with it.
    EXPECT_TRUE(parseOptions({"--fps", "30"}).error.empty());
    EXPECT_TRUE(parseOptions({"--kiosk"}).options.kiosk);
    EXPECT_TRUE(parseOptions({"--headless", "--physics-outlines"}).options.physicsOutlines);
    EXPECT_FALSE(parseOptions({"--headless"}).options.physicsOutlines);
    // Help is set even though an unknown option follows it.
    EXPECT_TRUE(parseOptions({"--headless", "--help", "--nonsense"}).options.help);
}

TEST(OptionsTest, TakesAnyClockToTheEndOfTheYear9999) {
    // The values step over 2^31 and 2^32, where a 32-bit clock would wrap; the last is the final
    // second of 9999 in UTC.
    for (const char* epoch : {"0", "2147483648", "4294967296", "4200000000", "253402300799"}) {
        ParsedOptions parsed = parseOptions({"--headless", "--epoch", epoch});
        EXPECT_EQ(parsed.error, "") << epoch;
        EXPECT_EQ(parsed.options.epoch, std::stod(epoch));
    }
}

TEST(OptionsTest, NamesWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The limits are tried one step past: 4294967296 is 2^32, too big for a 32-bit seed, and
    // 253402300800 is one second more than the greatest epoch accepted above.
    const Case cases[] = {
        {{"--size", "800"}, "bad value '800' for --size"},
        {{"--size", "-800x600"}, "bad value"},
        {{"--seed", "4294967296"}, "bad value"},
        {{"--seconds", "nan"}, "bad value"},
        {{"--seconds", "86401"}, "bad value"},
        {{"--headless", "--epoch", "1e19"}, "bad value '1e19' for --epoch"},
        {{"--headless", "--epoch", "253402300800"}, "bad value '253402300800' for --epoch"},
        {{"--headless", "--epoch", "nan"}, "bad value 'nan' for --epoch"},
        {{"--headless", "--epoch", "inf"}, "bad value 'inf' for --epoch"},
        {{"--fps", "0"}, "bad value"},
        {{"--lang", "nl"}, "bad value 'nl' for --lang"},
        {{"--events"}, "option --events needs a value"},
        {{"extra"}, "unknown option 'extra'"},
        {{"--headless", "--fps", "30"}, "--fps applies to the window only"},
        {{"--kiosk", "--headless"}, "--kiosk applies to the window only"},
        {{"--epoch", "5"}, "--epoch needs --headless"},
        {{"--monkey", "10"}, "--monkey needs --headless"},
        {{"--headless", "--monkey", "0"}, "bad value '0' for --monkey"},
        {{"--headless", "--in-level"}, "--in-level needs --monkey"},
        {{"--headless", "--record", "a.script"}, "--record needs the window, --monkey or --child"},
        {{"--child", "10"}, "--child needs --headless"},
        {{"--headless", "--child", "0"}, "bad value '0' for --child"},
        {{"--headless", "--child", "10", "--monkey", "10"}, "--monkey and --child do not go together"},
    };
    for (const Case& c : cases) {
        std::string error = parseOptions(c.args).error;
        // The message may be just a part of the error, so a row can leave out the option's name.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args.front() << ": " << error;
    }
}

TEST(OptionsTest, KeepsSettingsInTheUsersDataFolder) {
    // Copied into strings before the first setenv, which may invalidate what getenv returned.
    std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/kid", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(defaultSettingsPath(), "/data/vroomly/settings.json");
    // A relative XDG_DATA_HOME is passed over, and the path falls back to .local/share under HOME,
    // the same as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(defaultSettingsPath(), "/home/kid/.local/share/vroomly/settings.json");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultSettingsPath(), "/home/kid/.local/share/vroomly/settings.json");
    setenv("HOME", home.c_str(), 1);
    if (!xdg.empty()) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}
