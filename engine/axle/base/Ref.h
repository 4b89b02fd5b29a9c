#pragma once
// Intrusive reference counting. A new object starts with one reference owned by
// its creator; create() factories hand that reference to the autorelease pool,
// which drops it when the frame ends. Anything that keeps an object (a parent,
// a RefVector, a RefPtr) retains it.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace axle {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Destroys the object when the last reference goes.
    void release();
    // Queues one release for the end of the current frame. Returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _refCount; }

protected:
    Ref() = default;

private:
    unsigned _refCount = 1;
};

// The pool of pending releases, drained by the engine at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Ref* object) { _objects.push_back(object); }
    // Releases everything queued so far; objects queued while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Makes, initialises and autoreleases a T; null when init() fails. A failed object is
// released, not deleted: what init() started (an action, a retaining list) may still hold it.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (object && object->init()) {
        object->autorelease();
        return object;
    }
    if (object) object->release();
    return nullptr;
}

// A retaining smart pointer for engine objects.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }

private:
    T* _p = nullptr;
};

// A vector that retains its elements while they are in it.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : _items(o._items) {
        for (T* p : _items) p->retain();
    }
    RefVector& operator=(const RefVector& o) {
        RefVector copy(o);
        std::swap(_items, copy._items);
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* p) {
        p->retain();
        _items.push_back(p);
    }
    void insert(std::size_t index, T* p) {
        p->retain();
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), p);
    }
    // Removes the first occurrence; returns whether it was there.
    bool eraseObject(T* p) {
        for (auto it = _items.begin(); it != _items.end(); ++it) {
            if (*it == p) {
                _items.erase(it);
                p->release();
                return true;
            }
        }
        return false;
    }
    void erase(std::size_t index) {
        T* p = _items[index];
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        p->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(_items);
        for (T* p : old) p->release();
    }
    // As clear, but the storage stays for the next fill (a list refilled every frame).
    void clearKeepingCapacity() {
        std::vector<T*> old;
        old.swap(_items);
        for (T* p : old) p->release();
        old.clear();
        // A release may have filled the vector again; then the old storage just goes.
        if (_items.empty()) _items.swap(old);
    }
    bool contains(const T* p) const {
        for (T* q : _items)
            if (q == p) return true;
        return false;
    }
    std::ptrdiff_t indexOf(const T* p) const {
        for (std::size_t i = 0; i < _items.size(); ++i)
            if (_items[i] == p) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    T* at(std::size_t i) const { return _items.at(i); }
    T* operator[](std::size_t i) const { return _items[i]; }
    T* front() const { return _items.front(); }
    T* back() const { return _items.back(); }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    // Elements in order; the vector keeps ownership.
    const std::vector<T*>& raw() const { return _items; }
    std::vector<T*>& mutableRaw() { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace axle
