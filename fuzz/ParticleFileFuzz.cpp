// A particle file: an emitter made from it runs for a second on the stage.

#include <cstddef>
#include <cstdint>

#include "FuzzFiles.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/ui/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vroomly::fuzz::setUp();
    vroomly::fuzz::writeInput("fuzz.plist", data, size);
    axle::ParticleSystem* system = axle::ParticleSystem::create("fuzz.plist");
    axle::Engine::getInstance()->getRunningScene()->addChild(system);
    vroomly::fuzz::stepFrames(60);
    (void)system->getParticleWorldPositions();
    system->removeFromParent();
    vroomly::fuzz::stepFrames(1);
    return 0;
}
