/*
 * Keeps a process-wide map from reader name to factory and runs the factory on each request.
 */
#include "axle/scene/ReaderRegistry.h"

#include <map>

namespace axle {
namespace {

// Created on first use, so a reader can be registered from a static initialiser in another file.
std::map<std::string, ReaderRegistry::Factory>& factories() {
    static std::map<std::string, ReaderRegistry::Factory> map;
    return map;
}

}  // namespace

void ReaderRegistry::registerReader(const std::string& readerName, Factory factory) {
    // An empty factory is ignored and leaves an earlier registration in place.
    if (factory) factories()[readerName] = std::move(factory);
}

bool ReaderRegistry::hasReader(const std::string& readerName) { return factories().count(readerName) != 0; }

NodeReader* ReaderRegistry::getReader(const std::string& readerName) {
    auto it = factories().find(readerName);
    if (it == factories().end()) return nullptr;
    // A copy: a factory may register readers of its own.
    Factory factory = it->second;
    return factory();
}

}  // namespace axle
