// Reference counting for every engine object, the autorelease pool that is drained after each
// frame, and RefPtr, the owning handle that game code holds instead of calling retain/release.
//
// Ownership rules:
//  - A new Ref starts with a count of 1, owned by whoever called `new`.
//  - `create(...)` functions call autorelease(): the object is released when the pool drains at
//    the end of the frame unless something (a parent node, a RefPtr, a collection) retained it.
//  - Never `delete` a Ref; release it.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint32_t
#include <utility>  // std::swap
#include <vector>   // pool storage

namespace tw {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; deletes the object when the count reaches zero.
    void release();
    /// Hands one reference to the current autorelease pool; returns this for chaining.
    Ref* autorelease();
    uint32_t referenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    uint32_t referenceCount_ = 1;
};

/// Objects given up with autorelease() are released together in drain(), after each frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    /// Releases every object added since the last drain. Objects autoreleased during the drain
    /// (from destructors) are released in the same call.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

/// Owning handle: holds one reference for as long as it lives.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~RefPtr() { if (object_) object_->release(); }

    RefPtr& operator=(RefPtr other) noexcept { std::swap(object_, other.object_); return *this; }
    void reset(T* object = nullptr) { RefPtr(object).swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const T* other) const { return object_ == other; }
    bool operator!=(const T* other) const { return object_ != other; }

private:
    T* object_ = nullptr;
};

/// The usual body of a `create(...)`: construct, run `init(args...)`, autorelease on success,
/// delete and return null on failure. T::init must return bool.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace tw
