#pragma once
// The part of every client that turns a service call into a signed request on the task pool,
// and keeps the per-client settings (language, device, pcid, token).

#include <skyrest/base_config.h>
#include <skyrest/cloud_event.h>
#include <skyrest/detail/impl/res_handler.h>
#include <skyrest/detail/impl/url_index.h>
#include <skyrest/export.h>

#include <common/content_type.h>

#include <functional>
#include <memory>
#include <string>

namespace skyrest {
class ClientLife;
}

class EventHandler;
class IHeader;
class ITaskPool;

class SKYREST_API BaseClient : public BaseConfig {
 public:
  class Privete;

  BaseClient(EventHandler* handler, ITaskPool* pool);
  BaseClient(BaseClient const&) = delete;
  BaseClient& operator=(BaseClient const&) = delete;

  void setLanguage(const char* language) override;
  void setDevice(const char* device) override;
  const char* device() const override;
  // A copy of the device text taken under the client's lock: the pointer device() returns may
  // be replaced by a concurrent setDevice, a request body must not read it.
  std::string deviceText() const;
  const char* pcid() const override;
  void setPCID(const char* pcid) override;
  void updateToken(const char* token, unsigned long length) override;
  const char* getToken() const override;

  // Sends to a complete URL. The handler is owned by the request from here on: it is answered
  // once (at once on this thread when no token is held although one is needed, or the request
  // cannot be set up) or discarded unanswered when the pool refuses or drops the job. True when
  // the request was queued. The unsigned argument is not used.
  virtual bool SendRequest(const char* url, int method, const char* body, unsigned long length,
                           ResHandler* handler, CONTENT_TYPE_ID contentType, IHeader* headers,
                           unsigned int, bool needToken);
  virtual ~BaseClient();
  virtual void handlerTokenExpire();

  // Sends to an endpoint of the table; a GET carries a non-null body as its query.
  bool SendRequest(UrlIndex endpoint, int method, const char* body, unsigned long length,
                   ResHandler* handler, CONTENT_TYPE_ID contentType, IHeader* headers, unsigned int,
                   bool needToken);
  // Runs a step under the client's lock, so that another thread sees all of it or none (the
  // lock is recursive: the step may call the client's own setters).
  void underLock(std::function<void()> const& step);
  // The token-expiry test every event passes before the host sees it.
  void OnExpire(CloudEvent const& event);
  EventHandler* handler() const;
  // Shared with work that runs outside a reply (a download job), so it can tell whether the
  // client is still there before it touches it.
  std::shared_ptr<skyrest::ClientLife> life() const;

 protected:
  // No reply of this client is delivered after this returns; replies being delivered on other
  // threads are waited for.
  void retire();

 private:
  Privete* d;
};
