// A free list of finished objects threaded through their m_nextFree, so that reusing them allocates nothing.
#pragma once
#include <cstdint>

#include "runtime/Object.h"

namespace korvane {

template <class T>
class FreePool {
public:
    // The most recently freed object, or a new one when the pool is empty.
    Ref<T> take() {
        if (m_head == nullptr) return make<T>();
        Ref<T> object = m_head;
        m_head = object->m_nextFree;
        object->m_nextFree = nullptr;
        --m_count;
        return object;
    }

    void put(T* object) {
        object->m_nextFree = m_head;
        m_head = object;
        ++m_count;
    }

    int32_t count() const { return m_count; }

    // Unlinks one object at a time, so a long pool is not freed by a deep chain of releases.
    void clear() {
        Ref<T> object = m_head;
        m_head = nullptr;
        while (object != nullptr) {
            Ref<T> next = object->m_nextFree;
            object->m_nextFree = nullptr;
            object = next;
        }
        m_count = 0;
    }

private:
    Ref<T> m_head;
    int32_t m_count = 0;
};

}  // namespace korvane
