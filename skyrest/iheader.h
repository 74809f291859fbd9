#pragma once
// HTTP header fields exchanged with the host: names may repeat, and are compared byte by byte.

#include <cstdint>

class IHeader {
 public:
  // Replaces every value of name; a null value only removes them.
  virtual bool set(const char* name, const char* value) = 0;
  // Adds one value after the others of that name.
  virtual bool append(const char* name, const char* value) = 0;
  // Every value of name joined with ","; the empty text when there is none. Valid until the
  // next serialize call.
  virtual const char* serialize(const char* name) = 0;
  virtual std::uint32_t size() const = 0;
  // One NUL-terminated name per pair, in order, then an empty name. Valid until the next
  // names call.
  virtual const char* names() = 0;
  virtual void release() = 0;

 protected:
  ~IHeader() = default;
};
