/*
 * Turns a resource name into the path of an existing file. An installed resolver decides alone;
 * otherwise a relative name is tried under the roots in order, and last against the current
 * directory.
 */
#include "axle/scene/ResourceLocator.h"

#include <filesystem>
#include <system_error>

namespace axle {
namespace {

std::vector<std::string>& roots() {
    static std::vector<std::string> list;
    return list;
}

ResourceLocator::Resolver& customResolver() {
    static ResourceLocator::Resolver resolver;
    return resolver;
}

bool isFile(const std::filesystem::path& path) {
    // The error_code form reports a missing or unreadable path as false where the other form would
    // throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string ResourceLocator::resolve(const std::string& name) {
    if (name.empty()) return {};
    if (customResolver()) return customResolver()(name);
    std::filesystem::path asked(name);
    // An absolute name skips the roots and comes back exactly as given, whereas relative matches
    // are normalised: "res/../ui/a.json" becomes "ui/a.json".
    if (asked.is_absolute()) return isFile(asked) ? name : std::string();
    for (const std::string& root : roots()) {
        std::filesystem::path candidate = std::filesystem::path(root) / asked;
        if (isFile(candidate)) return candidate.lexically_normal().string();
    }
    return isFile(asked) ? asked.lexically_normal().string() : std::string();
}

void ResourceLocator::setSearchRoots(std::vector<std::string> list) { roots() = std::move(list); }

const std::vector<std::string>& ResourceLocator::getSearchRoots() { return roots(); }

void ResourceLocator::setResolver(Resolver resolver) { customResolver() = std::move(resolver); }

}  // namespace axle
