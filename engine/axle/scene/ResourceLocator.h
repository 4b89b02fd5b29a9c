#pragma once
// Finds resource files (scene files, pictures, particle files) by the relative
// names content uses. Names are tried as given, then under each search root in
// order. A host or test can install its own resolver.

#include <functional>
#include <string>
#include <vector>

namespace axle {

class ResourceLocator {
public:
    using Resolver = std::function<std::string(const std::string& name)>;

    // The full path of an existing file, or "" when none is found. Cost: a few file-system probes.
    static std::string resolve(const std::string& name);

    static void setSearchRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& getSearchRoots();
    // Replaces the root search entirely; an empty resolver restores it.
    static void setResolver(Resolver resolver);
};

}  // namespace axle
