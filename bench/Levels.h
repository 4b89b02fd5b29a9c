#pragma once
// The levels the benchmarks play, one row each: a level that lands adds its row and a
// script in bench/scripts that plays it from the menu to a moment of mid-play.

namespace bench {

struct Level {
    const char* name;     // benchmark row
    const char* scene;    // its scene name in the menu's level list
    const char* opensAs;  // the running scene's name once the level has opened
    const char* script;   // in bench/scripts
};

inline constexpr Level kLevels[] = {
    {"Taxi", "TaxiScene", "TaxiScene", "taxi.script"},
    {"Fire", "FireScene", "FireScene", "fire.script"},
    {"Demolition", "DemolitionScene", "DemolitionScene", "demolition.script"},
    {"Construction", "ConstructionScene", "ConstructionScene", "construction.script"},
    {"Icecream", "IcecreamScene", "IcecreamScene", "icecream.script"},
    {"Jam", "JamScene", "JamLayer", "jam.script"},
    {"Christmas", "ChristmassScene", "ChristmasLayer", "christmas.script"},
};

}  // namespace bench
