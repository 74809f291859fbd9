#pragma once
// The outcome of one operation as the host's event handler receives it.

#include <skyrest/event_type.h>

#include <cstdint>

// The plain head of every event.
struct EventBase {
  EventType type = EventType::None;
  std::int32_t isError = 0;
  // Code word: the low 26 bits hold the code, bit 27 (0x08000000) or bit 29 (0x20000000) its
  // category. Bit 27: a code below 100 (a libcurl code of a failed exchange, -1 for a call
  // refused before sending, a server code below 100, every status of the transfer events). Bit
  // 29: 100 and above (an HTTP status other than 200, a server code of 100 and above), and every
  // server code of an event-only call's 200 reply. The words a host meets and what to do about
  // each: skyrest/host_reference.md, "The code word".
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
