// A property list read both ways, and every value read as each type.

#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Value.h"

namespace {

// Asks for the scalar conversions on containers too, then descends into vectors and maps, so
// recursion goes as deep as the input nests.
void readAll(const axle::Value& value) {
    (void)value.asString();
    (void)value.asInt();
    (void)value.asFloat();
    (void)value.asBool();
    if (value.getType() == axle::Value::Type::Vector)
        for (const axle::Value& item : value.asValueVector()) readAll(item);
    if (value.getType() == axle::Value::Type::Map)
        for (const auto& [key, item] : value.asValueMap()) readAll(item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vroomly::fuzz::setUp();
    vroomly::fuzz::writeInput("fuzz.plist", data, size);
    axle::FileSystem* files = axle::FileSystem::getInstance();
    // The same bytes are read once as a map and once as an array, whichever root the input really
    // has.
    readAll(axle::Value(files->readValueMapFromFile("fuzz.plist")));
    readAll(axle::Value(files->readValueVectorFromFile("fuzz.plist")));
    return 0;
}
