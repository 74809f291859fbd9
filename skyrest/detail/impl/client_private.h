#pragma once
// The private part of BaseClient: settings, lock and the send step over httpBase.

#include <skyrest/detail/impl/base_client.h>
#include <skyrest/detail/impl/client_life.h>
#include <skyrest/http/http_base.h>

#include <memory>
#include <mutex>
#include <string>

class __attribute__((visibility("hidden"))) BaseClient::Privete : public httpBase {
 public:
  Privete(EventHandler* handler, ITaskPool* pool);

  // The reply function of every request, on the pool thread that ran the exchange.
  static void responseHandlerNeedResponseHeader(ResHandler* handler, int status, void* data, int length,
                                                HeaderMap const& headers);
  static std::string getSignature(std::string const& nonce, std::string const& timestamp);
  // The trace and compression options; under the mutex.
  void applyOptions();
  // The default header fields of a request, from the settings read under the mutex.
  static HeaderMap defaultFields(std::string const& language, std::string const& device);

  std::string token;
  std::string language = "CN";
  std::string device = "pcf";
  std::string pcid;
  ITaskPool* pool;
  EventHandler* handler;
  // Guards token, language and device, which a send reads together. Shared with a send step
  // under way, which may outlive the client (see SendRequest).
  std::shared_ptr<std::recursive_mutex> const mutex = std::make_shared<std::recursive_mutex>();
  std::shared_ptr<skyrest::ClientLife> life = std::make_shared<skyrest::ClientLife>();
};
