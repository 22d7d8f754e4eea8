#pragma once
// Intrusive reference counting: retain/release/autorelease, the autorelease pool that the
// Director drains at the end of every frame, and RefPtr, the owning smart pointer.

#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();                         // one more owner
    void release();                        // one owner less; deletes at zero
    Ref* autorelease();                    // released once when the current pool drains
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;  // count starts at 1, owned by whoever called new

private:
    unsigned _referenceCount = 1;
};

// The pool of objects to release at the end of the frame. Single-threaded: game thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    void clear();                             // releases every object once, in the order added
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

// Owning pointer: retains on acquire, releases on drop.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : _p(o._p) { if (_p) _p->retain(); }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : _p(o.get()) { if (_p) _p->retain(); }  // NOLINT
    ~RefPtr() { if (_p) _p->release(); }

    RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { if (_p) _p->release(); _p = o._p; o._p = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = _p;
        _p = p;
        if (old) old->release();
    }
    T* get() const { return _p; }
    T* operator->() const { assert(_p); return _p; }
    T& operator*() const { assert(_p); return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }  // NOLINT: convenient hand-off to raw-pointer APIs

private:
    T* _p = nullptr;
};

// The two-phase create: new, init(args...), autorelease; null (and the object freed) if init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace engine
