#pragma once
// A named piece of behaviour or data attached to a node (audio, custom property, physics body).
// The node retains its components; a component never outlives its owner's use of it.

#include <string>

#include "axle/base/Ref.h"

namespace axle {

class Node;

class Component : public Ref {
public:
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }

    // Called by the node when the component is added or removed.
    virtual void onAdd(Node* owner) { _owner = owner; }
    virtual void onRemove() { _owner = nullptr; }
    // Stage notifications of the owner.
    virtual void onEnter() {}
    virtual void onExit() {}

protected:
    Component() = default;

private:
    std::string _name;
    Node* _owner = nullptr;
};

}  // namespace axle
