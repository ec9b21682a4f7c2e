#pragma once

#include "foundation/Noncopyable.h"

// Base of managers of which one exists per process. The managed class lists Singleton of itself
// as its first base and is reached through T::instance(), which makes the object with T's
// default constructor at the first call (a private constructor needs `friend class Singleton<T>`).
//
// The first call may come from any thread, also from several at once: the object is made
// exactly once and every caller gets the same one. The object is never destroyed.
template <class T>
class Singleton : public Noncopyable {
  public:
    static T* instance() {
        static T* const object = new T();
        return object;
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;
};
