#pragma once
// A setting of an object that holds for one call: the value given while the guard lives, the
// setting's own value back when it goes, however the call ends.

namespace skyrest::http {

template <typename T>
class ScopedSetting {
 public:
  ScopedSetting(T& setting, T value) : setting_(setting), was_(setting) { setting = value; }
  ~ScopedSetting() { setting_ = was_; }
  ScopedSetting(ScopedSetting const&) = delete;
  ScopedSetting& operator=(ScopedSetting const&) = delete;

 private:
  T& setting_;
  T const was_;
};

}  // namespace skyrest::http
