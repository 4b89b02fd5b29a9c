#pragma once
// Resource files: a resource root and an ordered list of search paths, and the
// property lists (XML plist) that content ships. Lookups touch the disk each
// time (one existence check per search path) and cache nothing, so files
// written at run time are found at once.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "axle/platform/Value.h"

namespace axle {

class FileSystem {
public:
    static FileSystem* getInstance();

    // The folder that relative search paths and names start from; "" is the working directory.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _root; }
    // Appends a search path after the existing ones; a relative path is taken under the root.
    void addSearchPath(const std::string& path);
    // Replaces the appended search paths ({} leaves only the root).
    void setSearchPaths(const std::vector<std::string>& paths);
    // The folders searched, in order: the root first, then the appended paths.
    std::vector<std::string> getSearchPaths() const;

    // The first existing regular file named `name` under the search paths; an absolute
    // name is taken as it is. "" when there is none. A name found once is looked for
    // first where it was found while that file exists (one look instead of one a folder;
    // a file added later to an earlier folder shows once the search paths are set again).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file contents; empty when the file cannot be found or read.
    std::vector<std::uint8_t> readBytes(const std::string& name) const;
    std::string readText(const std::string& name) const;

    // An XML property list whose top element is a dict (or an array). A missing or
    // malformed file, one of the other shape, or one with arrays and dicts nested more
    // than kMaxPropertyListDepth levels deep gives an empty result and one log line.
    static constexpr int kMaxPropertyListDepth = 64;
    ValueMap readValueMapFromFile(const std::string& name) const;
    ValueVector readValueVectorFromFile(const std::string& name) const;

private:
    FileSystem() { pathsChanged(); }
    void pathsChanged();
    Value readPropertyList(const std::string& name, Value::Type expected) const;

    std::string _root;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _dirs;                               // the root, then each search path under it
    mutable std::unordered_map<std::string, std::string> _found;  // name -> where it was last found
};

}  // namespace axle
