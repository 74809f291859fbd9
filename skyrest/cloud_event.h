#pragma once
// The outcome of one operation as the host's event handler receives it.

#include <skyrest/event_type.h>

#include <cstdint>

// The plain head of every event.
struct EventBase {
  EventType type = EventType::None;
  std::int32_t isError = 0;
  // Code word: the low 26 bits hold the code, bit 27 or 29 its category.
  std::int32_t code = 0;
  // Not owned; valid only during the handler call; may be null.
  const char* msg = nullptr;
};

class CloudEvent : public EventBase {
 public:
  // The value under key, or null; valid until the value changes or the event ends.
  virtual const char* GetValue(const char* key) const = 0;
  virtual int KeyCount() const = 0;
  // Every key followed by a NUL, then one more NUL; null when there are none. Free it with
  // cloud_freeMemory.
  virtual char* Keys() const = 0;
  // A null value removes the key.
  virtual void SetValue(const char* key, const char* value) = 0;
  virtual ~CloudEvent() = default;
};
