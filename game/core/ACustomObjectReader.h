#pragma once
// The scene-file reader of one of the game's node classes T: builds a T (allocated
// without throwing, initialised, autoreleased) and applies the record's standard
// node properties. One reader per T, made on first use and kept for the process.

#include <string>

#include "axle/base/Ref.h"
#include "axle/platform/Log.h"
#include "axle/scene/NodeReader.h"
#include "axle/scene/ReaderRegistry.h"

template <class T>
class ACustomObjectReader : public axle::NodeReader {
public:
    static ACustomObjectReader* getInstance() {
        if (!_instanceCustomObjectReader) _instanceCustomObjectReader = new ACustomObjectReader();
        return _instanceCustomObjectReader;
    }

    // Registers getInstance as the reader of `className` (name: className + "Reader"),
    // logging "Custom Class: ..." and "Reader Name: ...". Must come before a file using
    // the class is loaded; registering again is harmless.
    static void registerReader(const std::string& className) {
        std::string readerName = className + axle::ReaderRegistry::kReaderSuffix;
        axle::log::debug("Custom Class: %s", className.c_str());
        axle::log::debug("Reader Name: %s", readerName.c_str());
        axle::ReaderRegistry::registerReader(readerName, &ACustomObjectReader::getInstance);
    }

    // Null when T fails to initialise.
    axle::Node* createNodeWithRecord(const nlohmann::json& record) override {
        T* node = axle::makeAutoreleased<T>();
        if (node) setPropertiesFromRecord(node, record);
        return node;
    }

private:
    ACustomObjectReader() = default;

    static inline ACustomObjectReader* _instanceCustomObjectReader = nullptr;
};
