#pragma once
// The one-shot reply object of a request. The send path owns it from the moment it is handed
// over: it is either answered once (and then deletes itself) or discarded unanswered.

#include <common/content_type.h>

class IHeader;

class ResHandler {
 public:
  virtual void handler(int status, void* data, unsigned int length, CONTENT_TYPE_ID contentType,
                       IHeader* headers) = 0;
  // Destroys a handler whose request never ran, through its own type, without a reply.
  virtual void discard() = 0;

 protected:
  ~ResHandler() = default;
};
