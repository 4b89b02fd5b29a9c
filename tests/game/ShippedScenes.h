/*
 * Pairs a printable name with the function that creates each scene, in one constant table that
 * tests can loop over or use as parameters. The table stores functions, so no scene is built until
 * a test calls create.
 */
#pragma once
// Every scene a child meets, by name, for tests that go over them all at every screen shape.

#include <ostream>

#include "axle/core/Scene.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/demolition/DemolitionScene.h"
#include "levels/fire/FireScene.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "levels/icecream/IcecreamScene.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"
#include "levels/taxi/TaxiScene.h"
#include "menu/MenuScene.h"

namespace vroomly::testing {

struct ShippedScene {
    const char* name;
    axle::Scene* (*create)();
};

inline constexpr ShippedScene kShippedScenes[] = {
    {"Menu", MenuScene::createScene},
    {"Taxi", TaxiScene::createScene},
    {"Fire", FireScene::createScene},
    {"Demolition", DemolitionScene::createScene},
    {"Construction", ConstructionScene::createScene},
    {"Icecream", IcecreamScene::createScene},
    {"IcecreamCar", IcecreamCarScene::createScene},
    {"Jam", JamScene::createScene},
    {"Christmas", ChristmasScene::createScene},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShippedScene; it makes a failing case show its name.
inline void PrintTo(const ShippedScene& scene, std::ostream* out) { *out << scene.name; }

}  // namespace vroomly::testing
