// Counted array handles: three words sharing a counted element block (bytes, shorts, ints or references).
#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "runtime/Object.h"

namespace korvane {

[[noreturn]] void arrayIndexFault(int32_t index, int32_t length);
[[noreturn]] void arraySizeFault(int64_t bytes);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
class Array {
public:
    // Reference arrays carry their element count in a header word before the first element.
    static constexpr bool kHasHeader = IsRef<T>::value;
    // The header is at least 4 bytes and as large as the element's alignment, so the elements
    // after it stay aligned. An alignment of 8 gives an 8-byte header whose first 4 bytes hold the
    // count.
    static constexpr size_t kHeaderBytes = kHasHeader ? (alignof(T) > 4 ? alignof(T) : 4) : 0;

    Array() = default;
    Array(const Array& other) : m_shared(other.m_shared), m_data(other.m_data), m_length(other.m_length) {
        if (m_shared != nullptr) ++*m_shared;
    }
    Array(Array&& other) noexcept : m_shared(other.m_shared), m_data(other.m_data), m_length(other.m_length) {
        other.m_shared = nullptr;
        other.m_data = nullptr;
        other.m_length = 0;
    }
    ~Array() { reset(); }

    Array& operator=(const Array& other) {
        // The count is raised before the old block is released, so assigning a handle to itself,
        // or to one sharing its block, never frees that block.
        if (other.m_shared != nullptr) ++*other.m_shared;
        Array old(std::move(*this));
        m_shared = other.m_shared;
        m_data = other.m_data;
        m_length = other.m_length;
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            // old takes the previous contents and releases them when it goes out of scope.
            Array old(std::move(*this));
            m_shared = other.m_shared;
            m_data = other.m_data;
            m_length = other.m_length;
            other.m_shared = nullptr;
            other.m_data = nullptr;
            other.m_length = 0;
        }
        return *this;
    }

    // n zero elements (null references); n = 0 gives the empty handle without allocating.
    static Array create(int32_t n) {
        Array array;
        if (n <= 0) return array;
        const int64_t bytes = static_cast<int64_t>(kHeaderBytes) + static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(T));
        // An IntArray of 600,000,000 needs 2,400,000,000 bytes, which is above INT32_MAX, so the
        // program stops.
        if (bytes > INT32_MAX) arraySizeFault(bytes);
        auto* block = static_cast<uint8_t*>(allocateOrStop(static_cast<size_t>(bytes)));
        // The count is copied in byte by byte because the block is raw memory.
        if constexpr (kHasHeader) std::memcpy(block, &n, sizeof(n));
        array.m_data = reinterpret_cast<T*>(block + kHeaderBytes);
        // The share count lives in its own allocation and starts at one handle.
        array.m_shared = static_cast<int32_t*>(allocateOrStop(sizeof(int32_t)));
        *array.m_shared = 1;
        array.m_length = n;
        return array;
    }

    // Releases this handle and leaves it empty; the last handle frees the block.
    void reset() {
        int32_t* shared = m_shared;
        T* data = m_data;
        const int32_t length = m_length;
        // The fields are copied and the handle emptied first, so the release below works on the
        // copies alone.
        m_shared = nullptr;
        m_data = nullptr;
        m_length = 0;
        if (shared == nullptr || --*shared != 0) return;
        release(shared);
        if constexpr (kHasHeader) {
            // Only reference elements are destroyed, last first.
            for (int32_t i = length - 1; i >= 0; --i) data[i].~T();
        }
        // The block starts kHeaderBytes before the first element.
        release(reinterpret_cast<uint8_t*>(data) - kHeaderBytes);
    }

    T& operator[](int32_t index) const {
#ifdef KORVANE_CHECKED_ARRAYS
        // The unsigned compare also catches negative indices: -1 becomes 4294967295, which is
        // above any length.
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_length)) arrayIndexFault(index, m_length);
#endif
        return m_data[index];
    }

    int32_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    T* data() const { return m_data; }
    int32_t shareCount() const { return m_shared != nullptr ? *m_shared : 0; }
    // This compares data pointers, so any two empty handles count as sharing.
    bool sharesWith(const Array& other) const { return m_data == other.m_data; }

private:
    int32_t* m_shared = nullptr;
    T* m_data = nullptr;
    int32_t m_length = 0;
};

using ByteArray = Array<uint8_t>;
using ShortArray = Array<int16_t>;
using IntArray = Array<int32_t>;
template <class T>
using RefArray = Array<Ref<T>>;

inline ByteArray allocByte(int32_t n) { return ByteArray::create(n); }
inline ShortArray allocShort(int32_t n) { return ShortArray::create(n); }
inline IntArray allocInt(int32_t n) { return IntArray::create(n); }
template <class T>
RefArray<T> allocRefs(int32_t n) {
    static_assert(std::is_trivially_default_constructible_v<T*>);
    return RefArray<T>::create(n);
}

inline void deleteByte(ByteArray& array) { array.reset(); }
inline void deleteShort(ShortArray& array) { array.reset(); }
inline void deleteInt(IntArray& array) { array.reset(); }

}  // namespace korvane
