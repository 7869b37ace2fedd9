#pragma once
// container::Vector<T>: the growable array every subsystem keeps its lists in.
//
// A plain single-owner value type with deep copies. One template serves every
// element type: arrays of class types are allocated with element construction
// (new T[n]) and released with element destruction; arrays of plain types are raw.
//
// Growth: put on a full vector reserves twice the capacity, or 2 when there is
// none, so capacities run 2, 4, 8, 16 ...; reserve, the sized constructor and
// copies allocate exactly. Vectors never shrink except through deallocate.
//
// No bounds checks in the game; the postcard build asserts "index < size()" in
// the element accessors.
//
// An allocation that fails ends the program with an "out of memory" report
// (error::outOfMemory); a vector never writes through a failed allocation.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "error/OutOfMemory.h"
#include "error/XAssert.h"
#include "platform/RuntimeRandom.h"

namespace container {

template <class T>
class Vector {
public:
    Vector() = default;

    // Empty, with exactly `capacity` elements reserved.
    explicit Vector(unsigned capacity) { reserve(capacity); }

    // Capacity and size both equal the other's size.
    Vector(const Vector& other) {
        reserve(other.m_size);
        for (std::uint32_t i = 0; i < other.m_size; ++i) m_data[i] = other.m_data[i];
        m_size = other.m_size;
    }

    // Keeps a larger capacity; nothing when both share the same array.
    Vector& operator=(const Vector& other) {
        assign(other);
        return *this;
    }

    void assign(const Vector& other) {
        if (m_data == other.m_data) return;
        reserve(other.m_size);
        m_size = other.m_size;
        for (std::uint32_t i = 0; i < other.m_size; ++i) m_data[i] = other.m_data[i];
    }

    ~Vector() { deallocate(); }

    // ---- size and storage ------------------------------------------------
    unsigned size() const { return m_size; }
    unsigned count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    unsigned capacity() const { return m_capacity; }

    // Grows to exactly n elements (never shrinks); the elements are copied over
    // by assignment.
    void reserve(unsigned n) {
        if (m_capacity >= n) return;
        const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(n);
        T* newElements = error::allocationRefused(bytes) ? nullptr : new (std::nothrow) T[n];
        XASSERT_MESSAGE(newElements, u"Vector failed to allocate newElements");
        if (!newElements) error::outOfMemory("container::Vector", bytes);
        for (std::uint32_t i = 0; i < m_size; ++i) newElements[i] = m_data[i];
        delete[] m_data;
        m_data = newElements;
        m_capacity = n;
    }

    // Sets the size without touching the storage.
    void setCount(unsigned n) { m_size = n; }

    // Size 0; the storage is kept.
    void clear() { m_size = 0; }

    // Releases the storage (destroying class-type elements) and zeroes all members.
    void deallocate() {
        delete[] m_data;
        m_data = nullptr;
        m_capacity = 0;
        m_size = 0;
    }

    // Makes the vector empty with no storage.
    void init() { deallocate(); }

    // Releases an array allocated with element construction, running each
    // element's destructor, and zeroes the members.
    void deleteArray() { deallocate(); }

    // Takes ownership of `data`, an array allocated with new T[size].
    void setData(T* data, unsigned size) {
        XASSERT(data);
        XASSERT(size > 0);
        deallocate();
        m_data = data;
        m_capacity = size;
        m_size = size;
    }

    // ---- element access --------------------------------------------------
    T get(unsigned index) const {
        XASSERT(index < size());
        return m_data[index];
    }

    T* getRef(unsigned index) {
        XASSERT(index < size());
        return m_data + index;
    }
    const T* getRef(unsigned index) const {
        XASSERT(index < size());
        return m_data + index;
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    const T* dataConst() const { return m_data; }

    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }

    void setAt(unsigned index, const T& value) { m_data[index] = value; }

    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

    // ---- adding and removing ---------------------------------------------
    void put(const T& value) {
        if (m_size == m_capacity) {
            if (holds(&value)) {
                // The value lives in the array about to be released.
                T copy(value);
                grow();
                m_data[m_size++] = copy;
                return;
            }
            grow();
        }
        m_data[m_size++] = value;
    }

    // Removes the last element and returns it.
    T pop() {
        --m_size;
        return m_data[m_size];
    }

    // Appends a copy of the last element, moves the elements from `index` on one
    // place up and stores `value` at `index`. An empty vector takes it with put.
    void insertAt(unsigned index, const T& value) {
        if (m_size == 0) {
            put(value);
            return;
        }
        T copy(value);
        put(m_data[m_size - 1]);
        for (std::uint32_t i = m_size - 1; i > index; --i) m_data[i] = m_data[i - 1];
        m_data[index] = copy;
    }

    // Removes element `index`, keeping the order of the rest.
    T removeAt(unsigned index) {
        T removed = m_data[index];
        for (std::uint32_t i = index + 1; i < m_size; ++i) m_data[i - 1] = m_data[i];
        --m_size;
        return removed;
    }

    // Removes element `index` by moving the last element into its place.
    T removeAtUnordered(unsigned index) {
        T removed = m_data[index];
        if (index != m_size - 1) m_data[index] = m_data[m_size - 1];
        --m_size;
        return removed;
    }

    // Index of the first element equal to `value`, or -1.
    int indexOf(const T& value) const {
        for (std::uint32_t i = 0; i < m_size; ++i)
            if (m_data[i] == value) return static_cast<int>(i);
        return -1;
    }

    // Removes the first element equal to `value` as removeAtUnordered does.
    void removeValue(const T& value) {
        int index = indexOf(value);
        if (index >= 0) removeAtUnordered(static_cast<unsigned>(index));
    }

    // Swaps each element i with the element at a raw run-time random value
    // modulo the size.
    void shuffle() {
        if (m_size == 0) return;
        for (std::uint32_t i = 0; i < m_size; ++i) {
            std::uint32_t j = static_cast<std::uint32_t>(platform::runtimeRandom()) % m_size;
            if (i != j) {
                T held = m_data[i];
                m_data[i] = m_data[j];
                m_data[j] = held;
            }
        }
    }

    // ---- vectors of pointers ---------------------------------------------
    // Deletes every element's pointee, then size 0; the storage is kept.
    void deleteAll()
        requires std::is_pointer_v<T>
    {
        for (std::uint32_t i = 0; i < m_size; ++i) delete m_data[i];
        m_size = 0;
    }

    // Destroys every non-null element (through its virtual destructor), then
    // releases the storage.
    void deleteAllValues()
        requires std::is_pointer_v<T>
    {
        for (std::uint32_t i = 0; i < m_size; ++i)
            if (m_data[i]) delete m_data[i];
        deallocate();
    }

private:
    void grow() {
        // The element count is 32-bit: capacities double up to 2^31.
        if (m_capacity > 0x7FFFFFFFu) error::outOfMemory("container::Vector (more than 2^31 elements)", 0);
        reserve(m_capacity == 0 ? 2 : m_capacity * 2);
    }

    bool holds(const T* p) const {
        if (!m_data) return false;
        auto address = reinterpret_cast<std::uintptr_t>(p);
        return address >= reinterpret_cast<std::uintptr_t>(m_data) &&
               address < reinterpret_cast<std::uintptr_t>(m_data + m_capacity);
    }

    std::uint32_t m_capacity = 0;
    std::uint32_t m_size = 0;
    T* m_data = nullptr;
};

}  // namespace container
