#pragma once

#include <memory>

namespace morvane::platform {

// Every engine and host object derives from Object (virtually, so that an object
// reached through any of its interfaces has one Object address: its identity).
class Object {
  public:
    virtual ~Object() = default;

  protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

// A counted automation reference. Letting go is reset().
template <class T>
using Ref = std::shared_ptr<T>;

// "The very object": compares Object addresses, never contents.
inline bool SameObject(const Object* a, const Object* b) {
    return a != nullptr && a == b;
}

template <class A, class B>
bool SameObject(const Ref<A>& a, const Ref<B>& b) {
    return SameObject(static_cast<const Object*>(a.get()), static_cast<const Object*>(b.get()));
}

}  // namespace morvane::platform
