/*
 * Lets a sheet's ObjectStore be walked and indexed like a container without holding any object
 * itself. An iterator is just a store pointer and a position, and each access asks the store for
 * the view at that position.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "Engine/DrawingObject.h"
#include "Engine/ObjectStore.h"
#include "platform/Object.h"

namespace morvane::engine {

// The objects of a sheet in the order added, each a view made as it is reached.
class ObjectList {
  public:
    class Iterator {
      public:
        using value_type = platform::Ref<DrawingObject>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(ObjectStore* store, std::uint32_t position)
            : m_store(store), m_position(position) {}

        value_type operator*() const { return m_store->Object(m_position); }
        Iterator& operator++() {
            ++m_position;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_position;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

      private:
        ObjectStore* m_store = nullptr;
        std::uint32_t m_position = 0;
    };

    // Only a pointer is kept, so the store must outlive the list and its iterators.
    explicit ObjectList(ObjectStore& store) : m_store(&store) {}

    std::size_t size() const { return m_store->Size(); }
    bool empty() const { return size() == 0; }
    platform::Ref<DrawingObject> operator[](std::size_t position) const {
        return m_store->Object(static_cast<std::uint32_t>(position));
    }
    platform::Ref<DrawingObject> front() const { return (*this)[0]; }
    // On an empty list size() - 1 wraps round, the cast makes it 4294967295, and the store raises
    // OutOfRange.
    platform::Ref<DrawingObject> back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {m_store, 0}; }
    // Fixed when called: objects added during a loop are not visited.
    Iterator end() const { return {m_store, static_cast<std::uint32_t>(size())}; }

  private:
    ObjectStore* m_store;
};

}  // namespace morvane::engine
