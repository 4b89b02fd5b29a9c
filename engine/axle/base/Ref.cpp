/*
 * Counts references and defers releases: autorelease() queues an object in the one shared pool,
 * and drain() gives it one release per queued entry.
 */
#include "axle/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace axle {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_refCount > 0 && "retain on a destroyed object");
    ++_refCount;
}

void Ref::release() {
    assert(_refCount > 0 && "release on a destroyed object");
    if (--_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    // Emptying the list first keeps the loop valid when a destructor autoreleases something more.
    pending.swap(_objects);
    for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace axle
