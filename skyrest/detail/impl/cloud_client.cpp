#include <skyrest/detail/impl/client_life.h>
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/code_word.h>
#include <skyrest/detail/impl/event.h>
#include <skyrest/detail/impl/log.h>
#include <skyrest/event_handler.h>
#include <skyrest/transfer/ctrl_shelf.h>
#include <skyrest/itask_pool.h>

#include <common/status_text.h>

#include <memory>

CloudClient::CloudClient(EventHandler* handler, ITaskPool* pool, bool ownsPool)
    : BaseClient(handler, pool), pool_(pool), shelf_(std::make_shared<skyrest::http::CtrlShelf>()),
      ownsPool_(ownsPool) {}

CloudClient::~CloudClient() {
  bool const ownPool = ownsPool_ && pool_ != nullptr;
  if (ownPool && life()->deliveringHere()) {
    // Released inside one of its own handlers, on a worker of its own pool, which cannot wait
    // for itself: the replies still to come are refused first (the ones being delivered on
    // other workers are waited for), then the pool is ended without waiting for this worker.
    retire();
    pool_->release();
  } else {
    // An own pool finishes its running jobs (their replies are still delivered) and drops the
    // queued ones; a host pool lives on, so replies still to come are refused from here on.
    if (ownPool) pool_->release();
    retire();
  }
  // No transfer of this client runs any more: the shells of its finished handles go now.
  shelf_->close();
}

BaseConfig* CloudClient::config() { return this; }

void CloudClient::release() { delete this; }

void CloudClient::dropAll() {
  if (pool_) pool_->joinAll();
}

LoginState CloudClient::loginState() const { return loginState_.load(std::memory_order_relaxed); }

EventType CloudClient::event() const { return event_.load(std::memory_order_relaxed); }

void CloudClient::setLoginState(LoginState state) { loginState_.store(state, std::memory_order_relaxed); }

void CloudClient::setEvent(EventType type) { event_.store(type, std::memory_order_relaxed); }

void CloudClient::handlerTokenExpire() { setLoginState(LoginState::LoggedOut); }

CloudEvent* CloudClient::mkEvent(int isError, EventType type, int code, const char* msg) {
  auto* event = new Event;
  event->isError = isError;
  event->type = type;
  event->code = code;
  event->msg = msg;
  return event;
}

void CloudClient::sendEventToHandler(CloudEvent const* event) {
  if (!event) return;
  OnExpire(*event);
  if (EventHandler* const host = handler()) host->event(event);
}

void CloudClient::sendErrorEvent(EventType type, int code) {
  try {
    std::unique_ptr<CloudEvent> const event(mkEvent(1, type, skyrest::codeWord(code), StatusText(code)));
    sendEventToHandler(event.get());
  } catch (...) {
    SKYREST_LOG_ERROR("an error event could not be delivered");
  }
}
