#pragma once
// Readers by name, process-wide. A custom class in a scene file is built by
// the reader registered under the class name followed by "Reader". The factory
// is called each time such a node is met and returns the reader to use (the
// registry does not own it; readers usually live for the process).
// Registering a name again replaces its factory, so registering the same
// factory twice is harmless.

#include <functional>
#include <string>

namespace axle {

class NodeReader;

class ReaderRegistry {
public:
    using Factory = std::function<NodeReader*()>;

    static constexpr const char* kReaderSuffix = "Reader";

    static void registerReader(const std::string& readerName, Factory factory);
    static bool hasReader(const std::string& readerName);
    // The factory's reader, or null when none is registered (or the factory gives none).
    static NodeReader* getReader(const std::string& readerName);
};

}  // namespace axle
