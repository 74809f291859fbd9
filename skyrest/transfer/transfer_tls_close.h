#pragma once
// Whether the server ended a download's TLS connection with close_notify. A body without a
// length or chunked framing ends when its connection does, and libcurl takes any end for the
// end of the body; only the close_notify alert tells an end the server meant from a connection
// that was cut (a dropped link, a middlebox that ends it).

#include <memory>

typedef void CURL;

namespace skyrest::http {

class TlsCloseWatch {
 public:
  // Watches the TLS connections the handle makes from now on; restore is the user pointer of
  // the handle's usual TLS hook (SetSSLCtx), which it gets back when the watch ends.
  TlsCloseWatch(CURL* handle, void* restore);
  ~TlsCloseWatch();
  TlsCloseWatch(TlsCloseWatch const&) = delete;
  TlsCloseWatch& operator=(TlsCloseWatch const&) = delete;

  // The exchange's final answer came over TLS with a body that only its connection could end
  // (no length, no chunked framing), and that connection ended without close_notify: the body
  // may have been cut anywhere. Asked after the exchange.
  bool cutBody() const;

  struct Seen;

 private:
  CURL* handle_;
  void* restore_;
  std::shared_ptr<Seen> seen_;
};

}  // namespace skyrest::http
