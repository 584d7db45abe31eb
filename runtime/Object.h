// The root of every engine and game object: virtual operations and an intrusive reference count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

#include "runtime/Memory.h"

namespace korvane {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Every object lives in a zero-filled block from allocate.
    static void* operator new(size_t size) { return allocateOrStop(size); }
    static void operator delete(void* block) { release(block); }

    int32_t m_refCount = 0;
};

inline void retainObject(Object* object) {
    if (object != nullptr) ++object->m_refCount;
}

// Destroys the object when the count was 1 before this release.
inline void releaseObject(Object* object) {
    if (object != nullptr && object->m_refCount-- == 1) delete object;
}

// Counted reference: owns one count of its target while it is non-null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_target(target) { retainObject(m_target); }
    Ref(const Ref& other) : m_target(other.m_target) { retainObject(m_target); }
    Ref(Ref&& other) noexcept : m_target(other.m_target) { other.m_target = nullptr; }
    template <class U>
    Ref(const Ref<U>& other) : m_target(other.get()) { retainObject(m_target); }
    template <class U>
    Ref(Ref<U>&& other) noexcept : m_target(other.detach()) {}
    ~Ref() { releaseObject(m_target); }

    Ref& operator=(const Ref& other) { return assign(other.m_target); }
    Ref& operator=(T* target) { return assign(target); }
    Ref& operator=(std::nullptr_t) { return assign(nullptr); }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            T* old = m_target;
            m_target = other.m_target;
            other.m_target = nullptr;
            releaseObject(old);
        }
        return *this;
    }
    template <class U>
    Ref& operator=(const Ref<U>& other) { return assign(other.get()); }

    T* get() const { return m_target; }
    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }
    // Lets a reference stand where an operation borrows a plain pointer.
    operator T*() const { return m_target; }
    bool operator==(const Ref& other) const { return m_target == other.m_target; }
    // A plain (not const) pointer, so that a pointer to a derived class picks this rather than the
    // built-in comparison through the conversion above, which clang finds ambiguous.
    bool operator==(T* other) const { return m_target == other; }
    bool operator==(std::nullptr_t) const { return m_target == nullptr; }

    // Hands the count to the caller without releasing it.
    T* detach() {
        T* target = m_target;
        m_target = nullptr;
        return target;
    }

private:
    // The new target gains a count before the old one is released, so self-assignment is safe.
    Ref& assign(T* target) {
        retainObject(target);
        T* old = m_target;
        m_target = target;
        releaseObject(old);
        return *this;
    }

    T* m_target = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

template <class T, class U>
Ref<T> refCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.get()));
}

}  // namespace korvane
