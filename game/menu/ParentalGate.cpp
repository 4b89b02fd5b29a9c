#include "menu/ParentalGate.h"

#include "axle/core/Engine.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "core/ACustomObjectReader.h"
#include "menu/CalculatorLayer.h"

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
        gate = dynamic_cast<CalculatorLayer*>(axle::SceneReader::createNodeWithFile(kFile));
        if (!gate) return false;
        axle::LayoutPass::fillScreen(gate);
        axle::LayoutPass::apply(gate);
        // Entering hides it with a fresh sum and wires its buttons.
        scene->addChild(gate, kZOrder);
    }
    gate->SetConfirmCallback(std::move(passed));
    gate->ShowCalculatorLayer();
    return true;
}
