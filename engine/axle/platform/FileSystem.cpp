/*
 * Finds files by name under a resource root and a list of search paths, and reads them as text,
 * bytes or XML property lists. The setters all end in pathsChanged, which rebuilds the folder list
 * and empties the cache of found paths; look-ups then go through fullPathForFilename. Property
 * lists are parsed by pugixml and turned into Value trees by the recursive parseValue. Its errors
 * are thrown as PlistError and caught in readPropertyList, which logs them with a line number and
 * returns an empty Value.
 */
#include "axle/platform/FileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <pugixml.hpp>

#include "axle/platform/Log.h"

namespace axle {
namespace {

// The offset counts from the start of the file's text; lineAt turns it into a line for the log.
struct PlistError {
    std::ptrdiff_t offset;
    std::string message;
};

std::optional<Value> parseInteger(const std::string& text) {
    long long n = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars does not accept a leading plus sign, so "+5" is read from the 5.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, n);
    // The whole text must be used up: "12abc" stops at the a and is refused, as are an empty text
    // and one with spaces around the number.
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    // 2147483648 fits a long long but not an int, so it is refused rather than wrapped.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return Value(static_cast<int>(n));
}

std::optional<Value> parseReal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    double d = std::strtod(text.c_str(), &end);
    // "1.5x" leaves end at the x and is refused; "1e999" overflows and is refused through ERANGE.
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return Value(d);
}

// Throws PlistError for anything that is not a plist value.
Value parseValue(const pugi::xml_node& node, int depth) {
    // Each level recurses: a bound keeps a hostile file off the end of the stack.
    if (depth > FileSystem::kMaxPropertyListDepth)
        throw PlistError{node.offset_debug(),
                         "values nested deeper than " + std::to_string(FileSystem::kMaxPropertyListDepth) + " levels"};
    const std::string tag = node.name();
    const std::string text = node.child_value();
    // Dates and data stay as the text in the file; nothing is decoded here.
    if (tag == "string" || tag == "date" || tag == "data") return Value(text);
    if (tag == "true") return Value(true);
    if (tag == "false") return Value(false);
    if (tag == "integer") {
        if (auto v = parseInteger(text)) return *v;
        throw PlistError{node.offset_debug(), "integer \"" + text + "\" is not a 32-bit integer"};
    }
    if (tag == "real") {
        if (auto v = parseReal(text)) return *v;
        throw PlistError{node.offset_debug(), "real \"" + text + "\" is not a number"};
    }
    if (tag == "array") {
        ValueVector items;
        for (pugi::xml_node child : node.children()) {
            // Stray text between the elements is passed over.
            if (child.type() != pugi::node_element) continue;
            items.push_back(parseValue(child, depth + 1));
        }
        return Value(std::move(items));
    }
    if (tag == "dict") {
        ValueMap entries;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) != "key")
                throw PlistError{child.offset_debug(), "<" + std::string(child.name()) + "> where a <key> belongs"};
            // A key takes the next element as its value, whatever it is. Two keys in a row
            // therefore fail in parseValue, which knows no <key> element.
            pugi::xml_node value = child.next_sibling();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            if (!value)
                throw PlistError{child.offset_debug(), "key \"" + std::string(child.child_value()) + "\" has no value"};
            // When a key occurs twice, the later value replaces the earlier one.
            entries.insert_or_assign(child.child_value(), parseValue(value, depth + 1));
            // Moves on to the value, so that the loop's own step lands on what follows the pair.
            child = value;
        }
        return Value(std::move(entries));
    }
    throw PlistError{node.offset_debug(), "unknown element <" + tag + ">"};
}

// What `dir / name` makes of a relative name, without building paths: look-ups run for every
// picture and scene file a level opens.
std::string joined(const std::string& dir, const std::string& name) {
    // The name must not be empty, as front() needs a character; callers check this first. "res"
    // and "a.png" give "res/a.png", and so do "res/" and "a.png". An absolute name ignores the
    // folder.
    if (dir.empty()) return name;
    if (name.front() == '/') return name;
    std::string out;
    out.reserve(dir.size() + 1 + name.size());
    out = dir;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

// stat follows symbolic links, so a link to a file counts, while a folder or a missing path does
// not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path fullPathForFilename gave: read as it is, since a relative root would be prefixed twice.
std::string readFound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads the same as an empty one.
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int lineAt(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

FileSystem* FileSystem::getInstance() {
    static FileSystem instance;
    return &instance;
}

void FileSystem::setResourceRoot(const std::string& root) {
    _root = root;
    pathsChanged();
}

void FileSystem::addSearchPath(const std::string& path) {
    _searchPaths.push_back(path);
    pathsChanged();
}

void FileSystem::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    pathsChanged();
}

void FileSystem::pathsChanged() {
    _found.clear();
    // The root always comes first, so its files win over those of the search paths. Root "res"
    // with paths "", "hd" and "/opt" gives "res", "res", "res/hd" and "/opt".
    _dirs.assign(1, _root);
    for (const std::string& p : _searchPaths) _dirs.push_back(p.empty() ? _root : joined(_root, p));
}

// Gives the resolved folders, root included, not the list that was set. Passing them back to
// setSearchPaths under a relative root would prefix them again: "res" would become "res/res".
std::vector<std::string> FileSystem::getSearchPaths() const { return _dirs; }

std::string FileSystem::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (auto it = _found.find(name); it != _found.end()) {
        // The file may have gone since it was cached, so it is checked again and, if missing,
        // searched for anew.
        if (isRegularFile(it->second)) return it->second;
        _found.erase(it);
    }
    for (const std::string& dir : _dirs) {
        std::string candidate = joined(dir, name);
        // Only hits are cached, so a file that appears after a failed look-up is found. A cached
        // hit stays in use even if an earlier folder gains the same name, until the paths change
        // or the file goes.
        if (isRegularFile(candidate)) return _found.emplace(name, std::move(candidate)).first->second;
    }
    return {};
}

bool FileSystem::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::vector<std::uint8_t> FileSystem::readBytes(const std::string& name) const {
    // A missing file gives an empty vector, just as an empty file does.
    std::string text = readText(name);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string FileSystem::readText(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    return readFound(path);
}

ValueMap FileSystem::readValueMapFromFile(const std::string& name) const {
    return readPropertyList(name, Value::Type::Map).asValueMap();
}

ValueVector FileSystem::readValueVectorFromFile(const std::string& name) const {
    return readPropertyList(name, Value::Type::Vector).asValueVector();
}

Value FileSystem::readPropertyList(const std::string& name, Value::Type expected) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log::error("Property list %s not found", name.c_str());
        return {};
    }
    std::string text = readFound(path);
    pugi::xml_document doc;
    // load_buffer parses its own copy, so text stays unchanged for lineAt to count in.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        log::error("Property list %s is malformed at line %d: %s", path.c_str(), lineAt(text, parsed.offset),
                   parsed.description());
        return {};
    }
    try {
        pugi::xml_node plist = doc.child("plist");
        if (!plist) throw PlistError{0, "no <plist> element"};
        pugi::xml_node top = plist.first_child();
        while (top && top.type() != pugi::node_element) top = top.next_sibling();
        if (!top) throw PlistError{plist.offset_debug(), "empty <plist>"};
        // The top value is level 1, so exactly kMaxPropertyListDepth levels are accepted.
        Value value = parseValue(top, 1);
        // Checked after parsing, so an error deeper in the file is reported before a wrong top
        // element.
        if (value.getType() != expected) {
            const char* want = expected == Value::Type::Map ? "dict" : "array";
            throw PlistError{top.offset_debug(),
                             "top element is <" + std::string(top.name()) + ">, not <" + want + ">"};
        }
        return value;
    } catch (const PlistError& e) {
        log::error("Property list %s is malformed at line %d: %s", path.c_str(), lineAt(text, e.offset),
                   e.message.c_str());
        return {};
    }
}

}  // namespace axle
