/*
 * Sets up the stage's root and its full-window layers, which take their size from the engine at
 * init. A scene also owns its systems, stepping them in the order added. A colour layer adds
 * cascading and a fill.
 */
#include "axle/core/Scene.h"

#include "axle/core/Engine.h"

namespace axle {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    setContentSize(Engine::getInstance()->getWinSize());
    _layoutSize = Engine::getInstance()->getVisibleSize();
    return true;
}

Scene::~Scene() {
    // Runs before Node's destructor, so the child list still exists while systems are deleted.
    for (SceneSystem* s : _systems) delete s;
}

// Takes ownership: adding one pointer twice would delete it twice.
void Scene::addSystem(SceneSystem* system) { _systems.push_back(system); }

void Scene::stepSystems(float dt) {
    // Indexing with a fresh size() lets a step add systems; those run in the same pass.
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->stepSystem(dt);
}

std::string Scene::describe() const { return "Scene(" + getName() + ")"; }

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    setContentSize(Engine::getInstance()->getWinSize());
    return true;
}

ColorLayer* ColorLayer::create() { return makeAutoreleased<ColorLayer>(); }

ColorLayer* ColorLayer::create(const Color4B& color) {
    auto* layer = new (std::nothrow) ColorLayer();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    if (layer) layer->release();
    return nullptr;
}

bool ColorLayer::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool ColorLayer::initWithColor(const Color4B& color) {
    // The qualified call avoids virtual init(), which would come back here endlessly.
    if (!Layer::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _fill = color;
    return true;
}

}  // namespace axle
