/*
 * Puts the calculator over the running scene and hands it the action to run. The gate is made on
 * the first ask in a scene and stays there as a direct child, so later asks find and reuse it.
 */
#include "menu/ParentalGate.h"

#include <string>

#include "axle/core/Engine.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "core/ACustomObjectReader.h"
#include "menu/CalculatorLayer.h"

// Looks at direct children only, which is where ask adds the gate; a calculator nested deeper, as
// in the settings panel, is not found.
CalculatorLayer* ParentalGate::find() {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (axle::Node* child : scene->getChildren())
        if (auto* gate = dynamic_cast<CalculatorLayer*>(child)) return gate;
    return nullptr;
}

bool ParentalGate::ask(std::function<void()> passed) {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    if (!scene) return false;
    CalculatorLayer* gate = find();
    if (!gate) {
        ACustomObjectReader<CalculatorLayer>::registerReader("CalculatorLayer");
        axle::Node* made = axle::SceneReader::createNodeWithFile(kFile);
        gate = dynamic_cast<CalculatorLayer*>(made);
        if (!gate) {
            axle::log::error("the sum gate could not be built from %s (%s)", kFile,
                             made ? "its root is no CalculatorLayer" : "the file is missing or broken");
            return false;
        }
        axle::LayoutPass::fillScreen(gate);
        axle::LayoutPass::apply(gate);
        // Entering hides it with a fresh sum and wires its buttons.
        scene->addChild(gate, kZOrder);
    }
    // Checked for new and reused gates alike, before the action is set or the gate shown.
    if (std::string missing = gate->missingPicture(); !missing.empty()) {
        axle::log::error("the sum gate cannot draw its sum: picture %s is missing", missing.c_str());
        return false;
    }
    gate->SetConfirmCallback(std::move(passed));
    gate->ShowCalculatorLayer();
    return true;
}
