/*
 * Turns a request into a self-contained job and answers through the caller's reply function.
 * SendRequest builds the client on the calling thread, so URL, header fields and compression
 * setting are fixed before queueing and later changes do not reach the job. On the pool thread the
 * job runs the exchange, and genCallback adapts libcurl-side replies to the plain pointer and
 * length that ReplyFunction takes. Jobs hold no pointer back to httpBase.
 */
#include <skyrest/http/http_base.h>
#include <skyrest/http/http_base_private.h>
#include <skyrest/http/reply_body.h>
#include <skyrest/itask_pool.h>

#include <istream>
#include <memory>

namespace {

// What a queued request owns until it has run or the pool has dropped it.
struct RequestJob {
  std::shared_ptr<HttpClient> client;  // null when the request could not be set up
  bool withHeaders;
  httpBase::ReplyFunction reply;
  std::vector<char> body;
  int method;

  void operator()() const {
    bool answered = false;
    // genCallback stores a copy of this lambda, but the copy still refers to the same local flag.
    // The flag is set before the call, so a reply function that throws is not called a second
    // time.
    auto const reply_once = [this, &answered](int status, void* data, int length, HeaderMap const& fields) {
      answered = true;
      if (reply) reply(status, data, length, fields);
    };
    // Stays -1 when there is no client, and that is the status the caller then gets.
    int result = -1;
    try {
      if (client) {
        result = client->Request(httpBase::Private::genCallback(reply_once),
                                 static_cast<HttpClient::Method>(method), withHeaders,
                                 body.empty() ? nullptr : body.data(), body.size(), nullptr, false);
      }
      // An exchange that could not start still owes its caller an answer.
      if (!answered) reply_once(result, nullptr, 0, HeaderMap{});
    } catch (...) {
      // A pool thread must survive whatever the reply function throws.
    }
  }
};

}  // namespace

httpBase::httpBase(ITaskPool* taskPool) : priv(new Private), pool(taskPool) {}

httpBase::~httpBase() { delete priv; }

bool httpBase::SetHeader(HeaderMap const& defaults) {
  // Replaced without a lock, so no other thread may be composing a request from these defaults
  // meanwhile.
  priv->defaults = defaults;
  return true;
}

bool httpBase::SetVerbose(HttpClient::DebugCallback callback) { return HttpClient::SetVerbose(callback); }

void httpBase::DisableCompressions() { priv->disableCompression = true; }

int httpBase::SendRequest(std::string const& url, int method, ReplyFunction const& reply,
                          std::vector<char> const& body, CONTENT_TYPE_ID contentType,
                          HeaderMap const& headers, bool withHeaders, long timeout) {
  try {
    return SendRequest(url, method, reply, body, contentType, priv->defaults, headers, withHeaders, timeout);
  } catch (...) {
    return -1;  // the body could not be copied
  }
}

int httpBase::SendRequest(std::string const& url, int method, ReplyFunction const& reply, std::vector<char> body,
                          CONTENT_TYPE_ID contentType, HeaderMap const& defaults, HeaderMap const& headers,
                          bool withHeaders, long timeout) {
  if (pool == nullptr) return -1;
  try {
    // A null client is queued all the same: a refused header field reaches the caller as status -1
    // through the reply function, while this method still returns 0.
    std::shared_ptr<HttpClient> client(priv->createClient(url, timeout, defaults, headers, contentType));
    return pool->enqueue(RequestJob{std::move(client), withHeaders, reply, std::move(body), method}) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

int httpBase::Get(std::string const& url, ReplyFunction const& reply, HeaderMap const& headers, bool withHeaders) {
  // The timeout of 0 sets no limit on the whole exchange; the client's connection and low-speed
  // limits still apply.
  return SendRequest(url, HttpClient::GET, reply, {}, CONTENT_TYPE_NONE, headers, withHeaders, 0);
}

int httpBase::Post(std::string const& url, ReplyFunction const& reply, std::vector<char> const& body,
                   CONTENT_TYPE_ID contentType, HeaderMap const& headers, bool withHeaders) {
  return SendRequest(url, HttpClient::POST, reply, body, contentType, headers, withHeaders, 0);
}

int httpBase::Put(std::string const& url, ReplyFunction const& reply, std::vector<char> const& body,
                  CONTENT_TYPE_ID contentType, HeaderMap const& headers, bool withHeaders) {
  return SendRequest(url, HttpClient::PUT, reply, body, contentType, headers, withHeaders, 0);
}

HttpClient* httpBase::Private::createClient(std::string const& url, long timeout, HeaderMap const& defaults,
                                            HeaderMap const& headers, CONTENT_TYPE_ID contentType) const {
  auto client = std::make_unique<HttpClient>();
  if (disableCompression.load()) client->DisableCompressions();
  // Without a handle the exchange fails at its first step and the job answers -1.
  client->SetUrl(url, timeout);
  HeaderMap fields = defaults;
  // The map is a multimap, so this adds and never replaces: a default "Accept" and a request's own
  // "Accept" are both sent. The content type below is added in the same way.
  fields.insert(headers.begin(), headers.end());
  if (char const* type = ContentTypeText(contentType)) fields.emplace("Content-Type", type);
  // The unique_ptr frees the half-built client on this return; release hands ownership to the
  // caller only on success.
  if (!fields.empty() && !client->SetHeader(fields)) return nullptr;
  return client.release();
}

HttpClient::ReplyCallback httpBase::Private::genCallback(ReplyFunction const& reply) {
  // The stream is a view of the body the exchange kept: its bytes are handed on where they are.
  return [reply](int status, std::istream& body, unsigned long, HeaderMap const& fields, std::string const&) {
    auto* const view = dynamic_cast<skyrest::http::ReplyBodyView*>(body.rdbuf());
    // An empty body, or a stream that is not a view of a kept one, is reported as null with length
    // 0.
    if (!view || view->body().size() == 0) {
      reply(status, nullptr, 0, fields);
      return;
    }
    skyrest::http::ReplyBody& kept = view->body();
    skyrest::http::HandingOn const handingOn(kept);
    reply(status, kept.data(), static_cast<int>(kept.size()), fields);
  };
}
