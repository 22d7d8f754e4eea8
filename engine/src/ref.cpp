/*
 * Counts the references to an object and deletes it when the last one is released. autorelease()
 * hands one reference to a shared pool, whose clear() performs the postponed release.
 */
#include "engine/ref.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a dead object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a dead object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // Objects released here may autorelease others; those wait for the next drain.
    std::vector<Ref*> releasing;
    // Without the swap, a push_back into the vector being walked could reallocate it and
    // invalidate the loop's iterators.
    releasing.swap(_objects);
    _clearing = true;
    for (Ref* obj : releasing) obj->release();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
