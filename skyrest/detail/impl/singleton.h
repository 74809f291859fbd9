#pragma once
// One object per process, made on first use and deleted at process exit.

#include <skyrest/export.h>

#include <cstdlib>
#include <mutex>

template <typename T>
class SKYREST_API Singleton {
 public:
  static T* instance() {
    static std::once_flag ponce_;
    std::call_once(ponce_, &Singleton::init);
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
