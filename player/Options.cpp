/*
 * Turns the command line into Options, and builds the help text and the default settings path.
 * parseOptions() walks the arguments once: bare flags are set on the spot, and the rest are looked
 * up in the valueOptions() table, whose setters check the text, store it and return false for a
 * bad value. The first error, or a request for help, ends the walk. Otherwise checkCombinations()
 * judges the finished options together. Errors come back as text for the user, and an empty text
 * means success.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "Script.h"

namespace vroomly::player {
namespace {

// Succeeds only when the whole text is the number. from_chars skips no leading spaces, takes no
// plus sign and stops at the first character that does not fit, so "12x" leaves `ptr` at the x and
// fails. A value too large for T sets `ec`. `out` may have been written even when this returns
// false.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// A start the game's whole-second clock holds: up to the last second a signed 32-bit time can count.
bool parseEpoch(const std::string& text, double& out) {
    // from_chars also reads "inf" and "nan" as doubles, hence the finite check.
    return parseNumber(text, out) && std::isfinite(out) && out >= 0 && out <= kMaxEpoch;
}

// Splits at the first x: "1136x640" gives 1136 and 640, while "10x20x30" leaves "20x30" for the
// height and fails. Each side must be from 1 to 16384.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 16384 && height <= 16384;
}

using Setter = std::function<bool(Options&, const std::string&)>;

// The table is built at the first call and shared afterwards. The setters for files and folders
// refuse only an empty text; they do not look whether the path exists.
const std::map<std::string, Setter>& valueOptions() {
    static const std::map<std::string, Setter> table = {
        {"--game", [](Options& o, const std::string& v) { return !(o.game = v).empty(); }},
        {"--content", [](Options& o, const std::string& v) { return !(o.content = v).empty(); }},
        {"--settings", [](Options& o, const std::string& v) { return !(o.settings = v).empty(); }},
        {"--lang",
         [](Options& o, const std::string& v) {
             // The code must match exactly, so "EN" and "en_US" are refused.
             for (const char* code : {"en", "ru", "de", "fr", "es", "it", "pt", "pl", "uk", "tr", "zh", "ja"})
                 if (v == code) return !(o.lang = v).empty();
             return false;
         }},
        {"--seed",
         [](Options& o, const std::string& v) {
             // Parsed as unsigned, so "-1" fails instead of wrapping round to a large seed.
             unsigned seed = 0;
             if (!parseNumber(v, seed)) return false;
             o.seed = seed;
             return true;
         }},
        {"--size", [](Options& o, const std::string& v) { return parseSize(v, o.width, o.height); }},
        {"--script", [](Options& o, const std::string& v) { return !(o.script = v).empty(); }},
        {"--events", [](Options& o, const std::string& v) { return !(o.events = v).empty(); }},
        {"--screenshots", [](Options& o, const std::string& v) { return !(o.screenshots = v).empty(); }},
        {"--seconds",
         [](Options& o, const std::string& v) {
             // Parsed into a local first, so a refused value leaves the option as it was.
             double s = 0;
             if (!parseSeconds(v, s)) return false;
             o.seconds = s;
             return true;
         }},
        {"--epoch",
         [](Options& o, const std::string& v) {
             double t = 0;
             if (!parseEpoch(v, t)) return false;
             o.epoch = t;
             return true;
         }},
        {"--monkey",
         [](Options& o, const std::string& v) {
             long events = 0;
             if (!parseNumber(v, events) || events < 1 || events > kMaxMonkeyEvents) return false;
             o.monkey = events;
             return true;
         }},
        {"--child",
         [](Options& o, const std::string& v) {
             double s = 0;
             if (!parseSeconds(v, s) || s <= 0) return false;
             o.child = s;
             return true;
         }},
        {"--record", [](Options& o, const std::string& v) { return !(o.record = v).empty(); }},
        {"--fps",
         [](Options& o, const std::string& v) {
             int fps = 0;
             if (!parseNumber(v, fps) || fps < 1 || fps > 1000) return false;
             o.fps = fps;
             return true;
         }},
    };
    return table;
}

// Returns the first conflict found, so the order of the tests decides the message: `--toddler`
// alone is told that it needs `--child`, and only once that is given, that `--child` needs
// `--headless`.
std::string checkCombinations(const Options& o) {
    if (o.headless && o.fps) return "--fps applies to the window only";
    if (o.headless && o.kiosk) return "--kiosk applies to the window only";
    if (!o.headless && !o.script.empty()) return "--script needs --headless";
    if (!o.headless && o.epoch) return "--epoch needs --headless";
    if (!o.headless && o.monkey) return "--monkey needs --headless";
    if (o.inLevel && !o.monkey) return "--in-level needs --monkey";
    if (o.toddler && !o.child) return "--toddler needs --child";
    if (!o.headless && o.child) return "--child needs --headless";
    if (o.monkey && o.child) return "--monkey and --child do not go together";
    if (o.headless && !o.record.empty() && !o.monkey && !o.child)
        return "--record needs the window, --monkey or --child";
    return {};
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Help wins at once: later arguments are not read and combinations are not checked. An
        // error earlier on the line has already been returned by then.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return result;
        }
        // The flags are compared before a value is split off, so "--headless=1" matches none of
        // them and ends as an unknown option.
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--kiosk") {
            o.kiosk = true;
            continue;
        }
        if (arg == "--physics-outlines") {
            o.physicsOutlines = true;
            continue;
        }
        if (arg == "--toddler") {
            o.toddler = true;
            continue;
        }
        if (arg == "--in-level") {
            o.inLevel = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // Splits at the first equals sign, so "--script=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto it = valueOptions().find(arg);
        if (it == valueOptions().end()) {
            // Quotes the argument as it was typed, since `arg` may have lost its value by now.
            result.error = "unknown option '" + args[i] + "' (see --help)";
            return result;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = "option " + arg + " needs a value";
                return result;
            }
            // The next argument is taken as it stands, even if it starts with dashes, and `i`
            // moves past it so that it is not read as an option too.
            value = args[++i];
        }
        // When an option is given twice, the later value replaces the earlier one.
        if (!it->second(o, value)) {
            result.error = "bad value '" + value + "' for " + arg + " (see --help)";
            return result;
        }
    }
    // Checked only after the walk, since an option may come before the one it needs, as in
    // "--script run.txt --headless".
    result.error = checkCombinations(o);
    return result;
}

// This text is kept apart from the option table and its checks, so a new option or a changed limit
// has to be entered here as well.
std::string usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Plays Vroomly in a window, or without one replays an input script.\n"
           "\n"
           "  --headless          no window, no audio device: frames at 1/60 s, as fast as possible\n"
           "  --content DIR       game content (default: the bundled content)\n"
           "  --settings FILE     stored settings (default: $XDG_DATA_HOME/vroomly/settings.json)\n"
           "  --lang CODE         device language: en ru de fr es it pt pl uk tr zh ja\n"
           "                      (default: from the environment)\n"
           "  --seed N            makes every source of chance repeatable (0 to 4294967295)\n"
           "  --size WxH          window / frame size in pixels (default: 1136x640)\n"
           "  --script FILE       input script to replay (headless)\n"
           "  --events FILE       writes the event log, one JSON object per line ('-': standard output)\n"
           "  --screenshots DIR   where screenshots go (default: the current directory)\n"
           "  --seconds S         run length without a script, up to 86400 (default: until the script ends)\n"
           "  --epoch T           the game clock's start, seconds since the epoch, up to 253402300799 (headless)\n"
           "  --fps N             window frame rate (default: the game's)\n"
           "  --kiosk             child lock: full screen, closing and quit keys do nothing; a grown-up\n"
           "                      leaves by holding two opposite corners (or both Ctrl keys) for 3 s,\n"
           "                      then answers the game's sum gate\n"
           "  --monkey N          plays N random input events on whatever scene runs (headless), after\n"
           "                      --script when given; on a crash, hang or dead screen prints the seed\n"
           "                      and the last events\n"
           "  --in-level          the monkey keeps to the level: its Home and Next buttons get one touch\n"
           "                      in 200 of those aimed at what the scene offers\n"
           "  --child S           plays S seconds as a small child on whatever scene runs (after --script,\n"
           "                      if any); stops at the level's end and tells its time and the longest\n"
           "                      stretch of touches that nothing answered\n"
           "  --toddler           the child is a clumsy toddler: slow, long pauses, taps beside things,\n"
           "                      drags that stop short or wander, whole palms; it aims at what it sees\n"
           "  --record FILE       writes what was played (in the window, by the monkey or the child)\n"
           "                      as a script that --headless --script replays to the same event log\n"
           "  --physics-outlines  outlines the physics shapes, joints and contacts over any level\n"
           "  --game LIB          the game library (default: the one built with the player)\n"
           "  --help              this text\n"
           "\n"
           "Exit codes: 0 done; 1 the game failed to start, a screenshot could not be saved, or the\n"
           "monkey or the child found a fault; 2 bad options, files or script lines; 3 a script target\n"
           "that matches nothing or a scene that never came.\n";
}

std::string defaultSettingsPath() {
    std::filesystem::path base = ".";
    // Only an absolute XDG_DATA_HOME counts; an unset, empty or relative one falls through to
    // HOME, and without that the path starts at the current directory. With HOME=/home/u alone the
    // result is /home/u/.local/share/vroomly/settings.json. Nothing is created here.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return (base / "vroomly" / "settings.json").string();
}

}  // namespace vroomly::player
