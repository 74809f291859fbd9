// One exchange: the request goes out, the reply body, status and header fields come back.
#include <skyrest/http/exchange_trace.h>
#include <skyrest/http/http_client.h>
#include <skyrest/http/process_settings.h>
#include <skyrest/http/redirect_guard.h>
#include <skyrest/http/reply_body.h>
#include <skyrest/http/reply_encoding.h>
#include <skyrest/http/reply_limits.h>

#include <common/hex.h>
#include <common/md5.h>
#include <curl/curl.h>

#include <istream>
#include <memory>
#include <optional>

namespace {

using skyrest::http::kInMemoryReplyCap;
static_assert(skyrest::http::kReplyTooLarge == CURLE_FILESIZE_EXCEEDED);

struct ReplyContext {
  CURL* handle = nullptr;
  skyrest::http::ReplyBody body{kInMemoryReplyCap};
  std::ostream* output = nullptr;  // null: the body is kept in memory
  unsigned long long received = 0;
  bool tooLarge = false;  // the kept body would have reached the cap
  std::unique_ptr<cMd5> md5;
};

// A large body waits for its place among the large replies before it grows; one that gets none
// ends as a body too large to keep.
bool keep(ReplyContext& context, char const* data, size_t n) {
  if (context.received == 0) {
    // A body whose length is announced is kept in one piece of its size; libcurl has refused
    // one that announces the cap or more before any of it arrived.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(context.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0) {
      if (!context.body.admit(static_cast<std::size_t>(announced))) {
        context.tooLarge = true;
        return false;
      }
      context.body.reserve(static_cast<std::size_t>(announced));
    }
  }
  if (!context.body.fits(n) || !context.body.admit(context.body.size() + n)) {
    context.tooLarge = true;
    return false;
  }
  return context.body.append(data, n);
}

// Returning fewer bytes than offered makes libcurl end the exchange with its write error.
size_t writeTrampoline(char* data, size_t size, size_t count, void* user) {
  auto* context = static_cast<ReplyContext*>(user);
  size_t const n = size * count;
  try {
    if (context->output == nullptr) {
      if (!keep(*context, data, n)) return 0;
    } else {
      context->output->write(data, static_cast<std::streamsize>(n));
      if (!*context->output) return 0;
    }
    if (context->md5) context->md5->write(data, n);
  } catch (...) {
    return 0;
  }
  context->received += n;
  return n;
}

std::string md5Text(ReplyContext& context) {
  if (!context.md5) return {};
  char digest[16];
  context.md5->sum(digest);
  std::string text(32, '\0');
  bin2hex(text.data(), digest, sizeof digest, "0123456789ABCDEF");
  return text;
}

// The fields of the response the body came from: after a followed redirect that is the last
// one (request -1), not the redirect's. Its Content-Type decides how the body is read.
HeaderMap replyHeaders(CURL* handle) {
  HeaderMap fields;
  curl_header* previous = nullptr;
  while (curl_header* field = curl_easy_nextheader(handle, CURLH_HEADER, -1, previous)) {
    fields.emplace(field->name, field->value);
    previous = field;
  }
  return fields;
}

// The handle outlives an exchange (the transfer handle pauses through it); nothing on it may
// point into the frame of Request once it has returned, however it returns, and the in-memory
// cap holds for the exchange that set it only: a download sets its own limit on the handle.
struct FrameOptions {
  CURL* handle;
  bool capped = false;
  ~FrameOptions() {
    if (capped) curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, nullptr);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, nullptr);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, nullptr);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
  }
};

}  // namespace

int HttpClient::Request(ReplyCallback const& callback, Method method, bool withHeaders,
                        void const* body, unsigned long length, std::ostream* output,
                        bool withMd5) {
  try {
    return perform(callback, method, withHeaders, body, length, output, withMd5);
  } catch (...) {
    // No exception leaves the library, not even one from the caller's own callback.
    return -1;
  }
}

int HttpClient::perform(ReplyCallback const& callback, Method method, bool withHeaders,
                        void const* body, unsigned long length, std::ostream* output,
                        bool withMd5) {
  if (!SetMethod(method)) return -1;
  if (headers != nullptr) {
    CURLcode const code = curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    if (code != CURLE_OK) return code;
  }
  if (method == POST || method == PUT || method == DELETE) {
    if (body != nullptr) {
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body);
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
    } else if (method == POST) {
      // Without fields of its own a POST would read its body from standard input.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    } else {
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
    }
  }
  std::optional<skyrest::http::ExchangeTrace> trace;
  if (DebugCallback const callback = skyrest::http::currentDebugCallback()) trace.emplace(handle, callback, countedBody);
  // Set either way: the encoding check below counts a Content-Encoding exactly when it is decoded.
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, compression ? skyrest::http::kOfferedEncodings : nullptr);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  {
    CURLcode const code = curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    if (code != CURLE_OK) return code;
  }

  FrameOptions frame{handle};
  skyrest::http::RedirectGuard guard = skyrest::http::makeRedirectGuard(handle, url, headers);
  curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &skyrest::http::refuseCredentialsToOtherOrigins);
  curl_easy_setopt(handle, CURLOPT_PREREQDATA, &guard);
  skyrest::http::ReplyEncodingCheck encodings(compression);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &skyrest::http::ReplyEncodingCheck::onHeaderLine);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &encodings);

  ReplyContext context;
  context.handle = handle;
  context.output = output;
  if (withMd5) context.md5 = std::make_unique<cMd5>();
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeTrampoline);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &context);
  // A reply that announces a body too large to keep is refused before any of it is read (code
  // 63); one that announces nothing, or less than it sends, is cut at the cap with the same code.
  // A HEAD reply announces the size of a body that never comes.
  frame.capped = output == nullptr && method != HEAD;
  if (frame.capped)
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kInMemoryReplyCap - 1));

  CURLcode code = curl_easy_perform(handle);
  if (trace) trace->finish();
  if (code == CURLE_WRITE_ERROR && context.tooLarge) code = CURLE_FILESIZE_EXCEEDED;
  if (code == CURLE_WRITE_ERROR && encodings.refused()) code = CURLE_BAD_CONTENT_ENCODING;
  // A stream buffers: bytes it accepted may still fail to reach the disk. They count as written
  // only once flushed.
  if (code == CURLE_OK && output != nullptr && !output->flush()) code = CURLE_WRITE_ERROR;

  skyrest::http::ReplyBodyView view(context.body);
  std::istream kept(&view);
  if (code != CURLE_OK) {
    std::string const md5 = md5Text(context);
    if (callback) callback(code, kept, context.received, HeaderMap{}, md5);
    return code;
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  HeaderMap const fields = withHeaders ? replyHeaders(handle) : HeaderMap{};
  std::string const md5 = md5Text(context);
  if (callback) callback(static_cast<int>(status), kept, context.received, fields, md5);
  return static_cast<int>(status);
}
