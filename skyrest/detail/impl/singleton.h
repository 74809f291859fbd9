#pragma once
// One object per process, made on first use and deleted at process exit.

#include <skyrest/export.h>

#include <cstdlib>

template <typename T>
class SKYREST_API Singleton {
 public:
  static T* instance() {
    // A function-local static runs init exactly once, thread-safely, like a once flag.
    static bool const ponce_ = (init(), true);
    (void)ponce_;
    return value_;
  }
  static void init() {
    value_ = new T;
    std::atexit(&Singleton::destroy);
  }
  static void destroy() {
    delete value_;
    value_ = nullptr;
  }

 private:
  static T* value_;
};

template <typename T>
T* Singleton<T>::value_ = nullptr;
