#pragma once
// The base of the menu and of every level: a layer holding the root node of the
// scene's editor file. On entering the stage it (re)starts the menu music (held
// back until sound comes on while it is off), reports "runScene" as " new" or "restart" and finds and
// resets its balloon layer; on leaving it reports "Time On Scene" and becomes the
// previous scene. onLevelEnded() starts the balloon celebration.
//
// A derived scene: create function `return AScene::wrapInScene<MyScene>();`;
// init() calls AScene::init() first, registers its readers, then loadSceneFile()
// (or setSceneNode()); onEnter() calls the base first, onExit() last. A level tells the
// help what it waits for next (nextThing()) and hands it the touches it refuses.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "axle/base/Ref.h"
#include "axle/core/Scene.h"

namespace axle {
class Touch;
}

class BalloonLayer;
class ChildHelp;

class AScene : public axle::Layer {
public:
    static constexpr const char* kBackgroundMusic = "MenuScene/background1.mp3";

    // The scene node name of the scene that last left the stage; "" until one has. Process-wide.
    static inline std::string _prevSceneName;

    AScene();
    ~AScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The scene node's name ("" before it is set).
    std::string getSceneName() const;
    // The level-end hook: starts the balloon layer's celebration, if the scene has one.
    void onLevelEnded();

    // Counts a day's play time while this scene runs, once a second, when a grown-up has set
    // one; once it is used up and the scene gives way, the goodnight scene comes.
    void countPlayTime();

    axle::Node* getSceneNode() const { return _sceneNode; }
    // The one help a child gets in this level (refused touches, prompts, loose items).
    ChildHelp& help() const { return *_help; }
    // What the level waits for the child to touch next; null while it is busy or over.
    virtual axle::Node* nextThing() const { return nullptr; }
    BalloonLayer* getBalloonLayer() const { return _balloonLayer; }

    // A fresh engine scene holding a new T as its only child; when T fails to
    // initialise the scene is empty.
    template <class T>
    static axle::Scene* wrapInScene() {
        axle::Scene* scene = axle::Scene::create();
        if (T* layer = axle::makeAutoreleased<T>()) adopt(scene, layer);
        return scene;
    }

    // The AScene that an engine scene made by wrapInScene() or a level's create function
    // holds with its scene node; null when its initialisation failed (a broken scene file).
    static AScene* loadedIn(const axle::Scene* scene);

    // Adds the layer to its engine scene and names the scene after the layer's scene node,
    // so hosts that only see engine scenes (event logs, scripts) know which level runs.
    static void adopt(axle::Scene* scene, AScene* layer);

protected:
    // Whether the goodnight scene may replace this one now that the day's time is used up: a
    // level plays on to its end (it calls the next level), or for a few minutes where it has none.
    virtual bool givesWayToGoodnight() const;

    // What a level needs before it can be played. Each check that fails logs a message naming the
    // file and the node, so init() can fail and the menu stays rather than open a level that cannot
    // end. `path` is names joined by '/', each among the previous node's children.
    static axle::Node* requireNode(axle::Node* parent, const std::string& path, const std::string& file);
    static bool requireTimeline(const std::string& file);
    static bool requireSceneFile(const std::string& file);
    // `node`'s picture was found and measured (a shape outline is made from its size).
    static bool requirePicture(const axle::Node* node, const std::string& file);

    // Loads the editor file and makes its root the scene node; false when it cannot be loaded,
    // or when its balloon layer's balloon cannot be.
    bool loadSceneFile(const std::string& file);
    // The balloon file, when the scene node has a balloon layer: without it the level never ends.
    bool requireBalloons() const;
    // Makes `node` the scene node and adds it as a child (once, before entering the stage).
    void setSceneNode(axle::Node* node);
    // A one-by-one touch listener on this layer that does not swallow; a touch the system
    // cancels (a call, the app sent away) ends like a lifted one, so no drag is left hanging.
    void listenForTouches(std::function<bool(axle::Touch*)> began, std::function<void(axle::Touch*)> moved,
                          std::function<void(axle::Touch*)> ended);

    axle::Node* _sceneNode = nullptr;
    BalloonLayer* _balloonLayer = nullptr;
    std::int64_t _enterTime = 0;
    bool _charactersAlive = false;

private:
    std::unique_ptr<ChildHelp> _help;
};
