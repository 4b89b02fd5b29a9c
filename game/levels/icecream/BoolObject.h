#pragma once
// A boolean as an engine object, for a node's user object.

#include "axle/base/Ref.h"

class BoolObject : public axle::Ref {
public:
    static BoolObject* create(bool value) { return axle::makeAutoreleased<BoolObject>(value); }
    explicit BoolObject(bool value) : _value(value) {}
    bool init() { return true; }
    bool getValue() const { return _value; }

private:
    bool _value;
};
