/*
 * Bounds-checked lookup that turns a picture number into a vector index: number 2 reads element 1.
 */
#include "resources/ImageList.h"

#include "platform/AutomationError.h"

namespace morvane {

platform::Ref<platform::Picture> ImageList::Item(std::int32_t number) const {
    if (number < 1 || number > Count()) {
        platform::Raise(platform::ErrorNumber::IndexOutOfBounds);
    }
    return m_pictures[static_cast<std::size_t>(number - 1)];
}

}  // namespace morvane
