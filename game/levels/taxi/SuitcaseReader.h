#pragma once
// Builds the Suitcase nodes of a scene file. The taxi level registers it as
// "SuitcaseReader" before loading its file; one reader for the process.

#include "axle/scene/NodeReader.h"

class SuitcaseReader : public axle::NodeReader {
public:
    static constexpr const char* kReaderName = "SuitcaseReader";

    static SuitcaseReader* getInstance();
    // A new Suitcase with the record's standard properties; null when it fails to initialise.
    axle::Node* createNodeWithRecord(const nlohmann::json& record) override;

private:
    SuitcaseReader() = default;

    static inline SuitcaseReader* _instanceSuitcaseReader = nullptr;
};
