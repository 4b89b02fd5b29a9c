#pragma once
// The levels the benchmarks play, one row each: a level that lands adds its row and a
// script in bench/scripts that plays it from the menu to a moment of mid-play.

namespace bench {

struct Level {
    const char* name;    // benchmark row
    const char* scene;   // its scene name in the menu's level list
    const char* script;  // in bench/scripts
};

inline constexpr Level kLevels[] = {
    {"Taxi", "TaxiScene", "taxi.script"},
    {"Fire", "FireScene", "fire.script"},
    {"Demolition", "DemolitionScene", "demolition.script"},
    {"Icecream", "IcecreamScene", "icecream.script"},
};

}  // namespace bench
