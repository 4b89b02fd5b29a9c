#pragma once
// The sum gate on its own, over whatever scene is running: the game's calculator
// from "Shared/CalculatorLayer.csb", the same the settings panel holds. Used where
// a grown-up's action has no panel of its own (the more-games page in store builds
// for children, leaving the player's child lock). Static only.

#include <functional>

class CalculatorLayer;

class ParentalGate {
public:
    ParentalGate() = delete;

    static constexpr const char* kFile = "Shared/CalculatorLayer.csb";
    // Above everything a scene holds, so no tap reaches what lies beneath.
    static constexpr int kZOrder = 10000;

    // Shows the gate over the running scene; `passed` runs once, on the right sum. A
    // second ask while it shows replaces the action. False, and nothing shows, when
    // there is no running scene or the gate's file cannot be read.
    static bool ask(std::function<void()> passed);
    // The gate over the running scene, shown or not; null until asked for there.
    static CalculatorLayer* find();
};
