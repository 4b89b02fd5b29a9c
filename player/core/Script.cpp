/*
 * Turns script text into commands and formats numbers for scripts that a program writes.
 * Script::parse cuts each line into words with tokenize, finds the first word in the syntax table
 * and passes the rest to parseArguments, which fills in the command. The first bad line ends the
 * parse with its line number and message. Commands read before that line stay in the result, so a
 * caller must look at the error before using the script.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace vroomly::player {

// std::from_chars takes no leading blank or '+', and the check that it stopped at the end rejects
// trailing text such as "5s". It does accept "inf" and "nan", hence the finite check. `out` may
// already hold the number when this returns false: "5s" leaves 5 in it.
bool parseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0 &&
           out <= kMaxCommandSeconds;
}

namespace {

using Kind = Command::Kind;

// What a command word stands for, and the usage text that Script::parse appends to an argument
// error.
struct Syntax {
    Kind kind;
    const char* usage;
};

// Built on the first call and shared by later ones. A new command needs an entry here and a case
// in parseArguments, or its lines end in "unknown command".
const std::map<std::string, Syntax>& syntaxes() {
    static const std::map<std::string, Syntax> table = {
        {"wait", {Kind::Wait, "wait SECONDS"}},
        {"wait-scene", {Kind::WaitScene, "wait-scene NAME [SECONDS]"}},
        {"tap", {Kind::Tap, "tap TARGET"}},
        {"down", {Kind::Down, "down ID TARGET"}},
        {"move", {Kind::Move, "move ID TARGET"}},
        {"up", {Kind::Up, "up ID TARGET"}},
        {"drag", {Kind::Drag, "drag FROM TO SECONDS"}},
        {"hold", {Kind::Hold, "hold TARGET SECONDS"}},
        {"background", {Kind::Background, "background"}},
        {"foreground", {Kind::Foreground, "foreground"}},
        {"screenshot", {Kind::Screenshot, "screenshot FILE"}},
        {"read", {Kind::Read, "read TARGET"}},
        {"touch", {Kind::Touch, "touch down|move|up ID TARGET"}},
        {"frame", {Kind::Frame, "frame [SECONDS]"}},
    };
    return table;
}

// Splits a line into arguments; false on an unclosed quote. Quotes may sit inside an
// argument ("Page 1"/Play) and keep blanks and '#' in it.
bool tokenize(const std::string& line, std::vector<std::string>& out) {
    std::string current;
    // inToken is kept apart from `current` being non-empty, so that "" in quotes still counts as
    // an argument, an empty one.
    bool inToken = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            // An opening quote starts or continues an argument and is itself dropped: "Page
            // 1"/Play becomes the one argument Page 1/Play. There is no escape, so an argument
            // cannot contain a double quote.
            quoted = inToken = true;
        } else if (c == '#') {
            // Outside quotes '#' ends the line even in the middle of a word: tap Play#2 reads as
            // tap Play.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // The carriage return counts as a blank so that files with CRLF line ends parse alike.
            // A moved-from string has unspecified contents, which is why `current` is cleared
            // afterwards.
            if (inToken) out.push_back(std::move(current));
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (quoted) return false;
    if (inToken) out.push_back(std::move(current));
    return true;
}

std::string badSeconds(const std::string& text) {
    std::ostringstream out;
    // A stream prints the limit as 86400, where std::to_string would give 86400.000000.
    out << "bad seconds '" << text << "' (0 to " << kMaxCommandSeconds << ")";
    return out.str();
}

// Takes whole decimal numbers from 0 up; a value too large for int fails through `ec` instead of
// wrapping.
bool parseFinger(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && out >= 0;
}

// Screenshots stay inside the screenshot folder: a plain relative path.
bool isContainedPath(const std::string& text) {
    std::filesystem::path path(text);
    // A path ending in a separator, such as shots/, has no file name and is refused.
    if (path.empty() || path.is_absolute() || !path.has_filename()) return false;
    // Compares whole path components, so a/../b.png is refused while a..b.png passes.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// Fills `command` from the arguments after the command word; returns an error or "".
std::string parseArguments(Command& command, const std::vector<std::string>& args) {
    // Appends on success only, so the order of calls sets the order in `targets`: for drag, index
    // 0 is the start and index 1 the end.
    auto target = [&](const std::string& text) {
        auto t = Target::parse(text);
        if (t) command.targets.push_back(*t);
        return t.has_value();
    };
    auto badTarget = [](const std::string& text) { return "bad target '" + text + "'"; };
    switch (command.kind) {
        case Kind::Wait:
            if (args.size() != 1) return "wrong number of arguments";
            if (!parseSeconds(args[0], command.seconds)) return badSeconds(args[0]);
            return {};
        case Kind::WaitScene:
            if (args.empty() || args.size() > 2) return "wrong number of arguments";
            command.text = args[0];
            // Set first, so that the optional second argument can replace it.
            command.seconds = kDefaultSceneTimeout;
            if (args.size() == 2 && !parseSeconds(args[1], command.seconds)) return badSeconds(args[1]);
            return {};
        case Kind::Tap:
        case Kind::Read:
            if (args.size() != 1) return "wrong number of arguments";
            return target(args[0]) ? "" : badTarget(args[0]);
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (args.size() != 2) return "wrong number of arguments";
            if (!parseFinger(args[0], command.finger)) return "bad finger id '" + args[0] + "'";
            return target(args[1]) ? "" : badTarget(args[1]);
        case Kind::Drag:
            if (args.size() != 3) return "wrong number of arguments";
            if (!target(args[0])) return badTarget(args[0]);
            if (!target(args[1])) return badTarget(args[1]);
            if (!parseSeconds(args[2], command.seconds)) return badSeconds(args[2]);
            return {};
        case Kind::Hold:
            if (args.size() != 2) return "wrong number of arguments";
            if (!target(args[0])) return badTarget(args[0]);
            if (!parseSeconds(args[1], command.seconds)) return badSeconds(args[1]);
            return {};
        case Kind::Touch:
            if (args.size() != 3) return "wrong number of arguments";
            // The phase stays as text in the command, so these three words are the only values a
            // touch command can carry.
            if (args[0] != "down" && args[0] != "move" && args[0] != "up") return "bad phase '" + args[0] + "'";
            command.text = args[0];
            if (!parseFinger(args[1], command.finger)) return "bad finger id '" + args[1] + "'";
            return target(args[2]) ? "" : badTarget(args[2]);
        case Kind::Frame:
            if (args.size() > 1) return "wrong number of arguments";
            // Without an argument `seconds` keeps its initial 0, which means a standard frame. The
            // limit of 1 is tighter than the one in parseSeconds, hence its own message.
            if (args.size() == 1 && (!parseSeconds(args[0], command.seconds) || command.seconds > 1))
                return "bad seconds '" + args[0] + "' (0 to 1)";
            return {};
        case Kind::Background:
        case Kind::Foreground:
            return args.empty() ? "" : "takes no arguments";
        case Kind::Screenshot:
            if (args.size() != 1) return "wrong number of arguments";
            if (!isContainedPath(args[0])) return "screenshot file must be a relative path without '..'";
            command.text = args[0];
            return {};
    }
    // Each Kind returns inside the switch, so this is reached only by a kind that has no case
    // there.
    return "unknown command";
}

}  // namespace

namespace {

// std::to_chars without a precision writes the fewest digits that read back to the same value of
// type T. The type matters: the float 0.1 gives 0.1, but widened to double first it would give
// 0.10000000149011612.
template <class T>
std::string shortest(T value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

// There is no blank after the comma, so tokenize keeps the pair as one argument.
std::string pointArgument(axle::Vec2 point) { return shortest(point.x) + "," + shortest(point.y); }

std::string secondsArgument(double seconds) { return shortest(seconds); }

Script::Parsed Script::parse(const std::string& text) {
    Parsed parsed;
    // Some editors put this UTF-8 mark at the start of a file; left in, it would become part of
    // the first word and make that command unknown.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that reported numbers match those
        // in an editor.
        ++number;
        std::vector<std::string> words;
        if (!tokenize(line, words)) {
            parsed.error = Error{number, "unclosed quote"};
            return parsed;
        }
        if (words.empty()) continue;
        auto syntax = syntaxes().find(words[0]);
        if (syntax == syntaxes().end()) {
            parsed.error = Error{number, "unknown command '" + words[0] + "'"};
            return parsed;
        }
        Command command;
        command.kind = syntax->second.kind;
        command.line = number;
        std::vector<std::string> args(words.begin() + 1, words.end());
        if (std::string problem = parseArguments(command, args); !problem.empty()) {
            parsed.error = Error{number, problem + " (usage: " + syntax->second.usage + ")"};
            return parsed;
        }
        parsed.script.commands.push_back(std::move(command));
    }
    return parsed;
}

}  // namespace vroomly::player
