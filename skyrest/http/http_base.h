#pragma once
// Turns one REST request into a job on the client's task pool and returns at once; the reply
// comes back through the reply function on the pool thread that ran the exchange.

#include <common/content_type.h>
#include <skyrest/http/header_map.h>
#include <skyrest/http/http_client.h>

#include <functional>
#include <string>
#include <vector>

class ITaskPool;

class httpBase {
 public:
  // status (libcurl code, HTTP status, or -1 when the exchange could not be set up), body bytes
  // (null when there are none), their number, the reply's header fields.
  using ReplyFunction = std::function<void(int status, void* data, int length, HeaderMap const& headers)>;

  explicit httpBase(ITaskPool* pool);
  ~httpBase();
  httpBase(httpBase const&) = delete;
  httpBase& operator=(httpBase const&) = delete;

  // The default fields of every later request; replaces the previous ones.
  bool SetHeader(HeaderMap const& defaults);
  bool SetVerbose(HttpClient::DebugCallback callback);
  void DisableCompressions();

  // 0 when the job was queued: its reply function is then called exactly once, unless the pool
  // drops the job unrun. -1 when the pool refused it: the reply function is never called.
  int SendRequest(std::string const& url, int method, ReplyFunction const& reply,
                  std::vector<char> const& body, CONTENT_TYPE_ID contentType,
                  HeaderMap const& headers, bool withHeaders, long timeout);
  // The same with the default fields given here instead of those of SetHeader: callers that
  // compose requests on several threads at once each pass their own and share nothing.
  int SendRequest(std::string const& url, int method, ReplyFunction const& reply, std::vector<char> body,
                  CONTENT_TYPE_ID contentType, HeaderMap const& defaults, HeaderMap const& headers,
                  bool withHeaders, long timeout);

  int Get(std::string const& url, ReplyFunction const& reply, HeaderMap const& headers, bool withHeaders);
  int Post(std::string const& url, ReplyFunction const& reply, std::vector<char> const& body,
           CONTENT_TYPE_ID contentType, HeaderMap const& headers, bool withHeaders);
  int Put(std::string const& url, ReplyFunction const& reply, std::vector<char> const& body,
          CONTENT_TYPE_ID contentType, HeaderMap const& headers, bool withHeaders);

  class Private;

 private:
  Private* priv;
  ITaskPool* pool;
};
