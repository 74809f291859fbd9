#pragma once
// Holds a request's ResHandler until it is answered. Whoever drops the last copy of an
// unanswered one (a refused or dropped job, a client released first) discards the handler
// through its own type, so nothing leaks and no reply is half-delivered.

#include <skyrest/detail/impl/client_life.h>
#include <skyrest/detail/impl/res_handler.h>

#include <memory>

namespace skyrest {

class PendingReply {
 public:
  PendingReply(ResHandler* handler, std::shared_ptr<ClientLife> life)
      : handler_(handler), life_(std::move(life)) {}
  ~PendingReply() {
    if (handler_) handler_->discard();
  }
  PendingReply(PendingReply const&) = delete;
  PendingReply& operator=(PendingReply const&) = delete;

  // The handler, now owned by the caller who answers it; null when it was taken already.
  ResHandler* take() {
    ResHandler* const handler = handler_;
    handler_ = nullptr;
    return handler;
  }
  ClientLife& life() { return *life_; }

 private:
  ResHandler* handler_;
  std::shared_ptr<ClientLife> life_;
};

}  // namespace skyrest
