// Reference counting and the per-frame autorelease pool.
#include "engine/core/Ref.h"

#include <cassert>  // assert

namespace tw {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Swap into a reused buffer so a steady frame does not allocate, and so objects
    // autoreleased by destructors during the drain land in objects_ and are handled next loop.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* object : draining_) object->release();
        draining_.clear();
    }
}

}  // namespace tw
