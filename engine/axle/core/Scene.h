#pragma once
// Scene: the root of what is on the stage. Layer: a plain full-screen container.
// ColorLayer: a layer whose opacity and colour cascade to its children, with an optional
// fill drawn behind them (transparent unless set).

#include <functional>
#include <vector>

#include "axle/core/Node.h"

namespace axle {

// Something a scene steps once per frame after timers (its physics world).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void stepSystem(float dt) = 0;
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    ~Scene() override;

    // Systems are owned by the scene and destroyed with it.
    void addSystem(SceneSystem* system);
    template <class T>
    T* findSystem() const {
        for (SceneSystem* s : _systems)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    void stepSystems(float dt);
    bool hasSystems() const { return !_systems.empty(); }
    std::string describe() const override;

    // The visible size the scene was last laid out for; the engine lays it out again
    // (LayoutPass::fitScreen) when the screen's differs.
    const Size& getLayoutSize() const { return _layoutSize; }
    void setLayoutSize(const Size& size) { _layoutSize = size; }

public:
    Scene() = default;

private:
    std::vector<SceneSystem*> _systems;
    Size _layoutSize;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

public:
    Layer() = default;
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create();
    static ColorLayer* create(const Color4B& color);
    bool init() override;
    bool initWithColor(const Color4B& color);
    const Color4B& getFillColor() const { return _fill; }
    void setFillColor(const Color4B& fill) {
        markDrawDirty();
        _fill = fill;
    }

public:
    ColorLayer() = default;

private:
    Color4B _fill{0, 0, 0, 0};
};

}  // namespace axle
