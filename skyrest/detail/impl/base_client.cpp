#include <skyrest/detail/impl/base_client.h>
#include <skyrest/detail/impl/client_private.h>
#include <skyrest/detail/impl/code_word.h>
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/header_text.h>
#include <skyrest/detail/impl/host_headers.h>
#include <skyrest/detail/impl/http_trace.h>
#include <skyrest/detail/impl/log.h>
#include <skyrest/detail/impl/masking.h>
#include <skyrest/detail/impl/pending_reply.h>
#include <skyrest/detail/impl/random_id.h>

#include <chrono>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

using skyrest::PendingReply;

namespace {

constexpr int kMethodGet = 2;
// The answer of a request that cannot be set up at all.
constexpr int kNotSent = -1;

std::string nowMilliseconds() {
  auto const now = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Answers on the calling thread: the request never reaches the pool.
void answerNow(PendingReply& reply, int status) {
  if (ResHandler* handler = reply.take()) handler->handler(status, nullptr, 0, CONTENT_TYPE_JSON, nullptr);
}

}  // namespace

BaseClient::Privete::Privete(EventHandler* handler_, ITaskPool* pool_)
    : httpBase(pool_), pcid(skyrest::newRandomId().value_or(std::string())), pool(pool_), handler(handler_) {}

BaseClient::BaseClient(EventHandler* handler, ITaskPool* pool) : d(new Privete(handler, pool)) {
  std::lock_guard lock(*d->mutex);
  d->applyOptions();
}

void BaseClient::Privete::applyOptions() {
  std::uint32_t const options = globalConfig()->options.load(std::memory_order_relaxed);
  if (options & GlobalConfig::kTrace) SetVerbose(&skyrest::httptrace);
  if (options & GlobalConfig::kNoCompression) DisableCompressions();
}

HeaderMap BaseClient::Privete::defaultFields(std::string const& language, std::string const& device) {
  GlobalConfig* const config = globalConfig();
  HeaderMap defaults;
  defaults.emplace("XX-Device-Type", device);
  defaults.emplace("XX-LANGUAGE", language);
  defaults.emplace("XX-Version", config->version());
  defaults.emplace("XX-IS-CN", config->IsCn() ? "1" : "0");
  return defaults;
}

BaseClient::~BaseClient() { delete d; }

void BaseClient::setLanguage(const char* language) {
  if (!language || !skyrest::isSafeHeaderText(language)) {
    SKYREST_LOG_WARN("setLanguage refused a null text or one with line breaks");
    return;
  }
  std::lock_guard lock(*d->mutex);
  d->language = language;
}

void BaseClient::setDevice(const char* device) {
  if (!device || !skyrest::isSafeHeaderText(device)) {
    SKYREST_LOG_WARN("setDevice refused a null text or one with line breaks");
    return;
  }
  std::string lowered(device);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::lock_guard lock(*d->mutex);
  d->device = std::move(lowered);
}

const char* BaseClient::device() const {
  std::lock_guard lock(*d->mutex);
  return d->device.c_str();
}

std::string BaseClient::deviceText() const {
  std::lock_guard lock(*d->mutex);
  return d->device;
}

const char* BaseClient::pcid() const { return d->pcid.c_str(); }

void BaseClient::setPCID(const char* pcid) {
  if (pcid) d->pcid = pcid;
}

void BaseClient::updateToken(const char* token, unsigned long length) {
  std::string text;
  if (token) text.assign(token, length == 0 ? std::strlen(token) : strnlen(token, length));
  if (!skyrest::isSafeHeaderText(text)) {
    SKYREST_LOG_WARN("updateToken refused a token with line breaks");
    return;
  }
  std::lock_guard lock(*d->mutex);
  d->token = std::move(text);
}

const char* BaseClient::getToken() const {
  std::lock_guard lock(*d->mutex);
  return d->token.empty() ? nullptr : d->token.c_str();
}

EventHandler* BaseClient::handler() const { return d->handler; }

void BaseClient::handlerTokenExpire() {}

void BaseClient::OnExpire(CloudEvent const& event) {
  if (!skyrest::isTokenExpired(event.code)) return;
  std::lock_guard lock(*d->mutex);
  d->token.clear();
  handlerTokenExpire();
}

void BaseClient::underLock(std::function<void()> const& step) {
  std::lock_guard lock(*d->mutex);
  step();
}

std::shared_ptr<skyrest::ClientLife> BaseClient::life() const { return d->life; }

void BaseClient::retire() {
  // A send still under way on another thread finishes before the client goes: its reply may
  // have come back on a worker that releases the client from inside the host's handler. A send
  // past its locked step is registered with the life by then, and the life waits for it.
  { std::lock_guard lock(*d->mutex); }
  d->life->retire();
}

bool BaseClient::SendRequest(UrlIndex endpoint, int method, const char* body, unsigned long length,
                             ResHandler* handler, CONTENT_TYPE_ID contentType, IHeader* headers,
                             unsigned int unused, bool needToken) {
  std::string url;
  try {
    url = globalConfig()->catUrl(static_cast<unsigned int>(endpoint));
    if (!url.empty() && method == kMethodGet && body) {
      url += '?';
      url.append(body, length);
      body = nullptr;
      length = 0;
    }
  } catch (...) {
    url.clear();
  }
  return SendRequest(url.c_str(), method, body, length, handler, contentType, headers, unused, needToken);
}

bool BaseClient::SendRequest(const char* url, int method, const char* body, unsigned long length,
                             ResHandler* handler, CONTENT_TYPE_ID contentType, IHeader* headers,
                             unsigned int, bool needToken) {
  std::shared_ptr<PendingReply> reply;
  try {
    reply = std::make_shared<PendingReply>(handler, d->life);
  } catch (...) {
    if (handler) handler->discard();
    return false;
  }
  std::string_view const shownUrl = skyrest::withoutQuery(url ? url : "");
  try {
    // Only the settings are read under the lock, all at once; signing and building the request
    // run beside the sends of other threads. The send stays registered with the client's life
    // until the job is queued, so a release on another thread waits for it.
    std::string token, language, device;
    std::optional<skyrest::SendUnderWay> underWay;
    // A refusal is answered on this thread once the lock is left (the host may release the
    // client inside that answer); the send is registered with the life by then all the same.
    enum class Refusal { none, noUrl, noToken } refusal = Refusal::none;
    {
      std::lock_guard lock(*d->mutex);
      if (!handler) {
        SKYREST_LOG_ERROR("SEND FAILED: no reply handler[url:{},method:{}]", shownUrl, method);
        return false;
      }
      underWay.emplace(reply->life());
      if (!url || !*url) {
        refusal = Refusal::noUrl;
      } else {
        d->applyOptions();
        if (needToken && d->token.empty()) {
          refusal = Refusal::noToken;
        } else {
          token = d->token;
          language = d->language;
          device = d->device;
        }
      }
    }
    if (refusal == Refusal::noUrl) {
      SKYREST_LOG_ERROR("SEND FAILED: no URL for the request[method:{}]", method);
      answerNow(*reply, kNotSent);
      return false;
    }
    if (refusal == Refusal::noToken) {
      answerNow(*reply, skyrest::kTokenExpired);
      SKYREST_LOG_ERROR("SEND FAILED: Token not obtained[url:{},method:{}]", shownUrl, method);
      SKYREST_LOG_ERROR("SEND FAILED:[url:{},method:{}] error code {}", shownUrl, method, false);
      return false;
    }

    GlobalConfig* const config = globalConfig();
    bool const sent = [&] {
      HeaderMap fields;
      // Every request is signed, also one to a URL the host names (a client report): the
      // receiver checks the signature. The token is the user's credential: it goes with every
      // request to the configured service while one is held, and never anywhere else.
      std::optional<std::string> const nonce = skyrest::newRandomId();
      if (!nonce) {
        SKYREST_LOG_ERROR("SEND FAILED: no random nonce[url:{},method:{}]", shownUrl, method);
        answerNow(*reply, kNotSent);
        return false;
      }
      std::string const timestamp = nowMilliseconds();
      fields.emplace("XX-Nonce", *nonce);
      fields.emplace("XX-Signature", Privete::getSignature(*nonce, timestamp));
      fields.emplace("XX-Timestamp", timestamp);
      if (!token.empty() && config->isServiceUrl(url)) fields.emplace("XX-Token", std::move(token));
      if (headers) skyrest::addHostHeaders(*headers, fields);

      std::vector<char> content;
      if (body && length) content.assign(body, body + length);

      auto replyFunction = [reply](int status, void* data, int size, HeaderMap const& replyHeaders) {
        if (!reply->life().enter()) return;  // the client is gone: the handler is discarded
        if (ResHandler* const answer = reply->take())
          Privete::responseHandlerNeedResponseHeader(answer, status, data, size, replyHeaders);
        reply->life().leave();
      };
      // Once the job is queued its reply may release the client on a worker: nothing of the
      // client is touched after this call.
      if (d->SendRequest(url, method, replyFunction, std::move(content), contentType,
                         Privete::defaultFields(language, device), fields, true,
                         static_cast<long>(config->timeout.load(std::memory_order_relaxed))) != 0) {
        SKYREST_LOG_ERROR("SEND FAILED:[url:{},method:{}]", shownUrl, method);
        return false;
      }
      return true;
    }();
    if (!sent) SKYREST_LOG_ERROR("SEND FAILED:[url:{},method:{}] error code {}", shownUrl, method, sent);
    return sent;
  } catch (std::exception const& e) {
    SKYREST_LOG_ERROR("SEND FAILED:[url:{},method:{}] {}", shownUrl, method, e.what());
  } catch (...) {
    SKYREST_LOG_ERROR("SEND FAILED:[url:{},method:{}]", shownUrl, method);
  }
  return false;
}
