/*
 * Turns a scene-file record into a Suitcase node, through one reader created at first use and kept
 * for later calls.
 */
#include "levels/taxi/SuitcaseReader.h"

#include "levels/taxi/Suitcase.h"

SuitcaseReader* SuitcaseReader::getInstance() {
    if (!_instanceSuitcaseReader) _instanceSuitcaseReader = new SuitcaseReader();
    return _instanceSuitcaseReader;
}

axle::Node* SuitcaseReader::createNodeWithRecord(const nlohmann::json& record) {
    Suitcase* node = Suitcase::create();
    if (node) setPropertiesFromRecord(node, record);
    return node;
}
