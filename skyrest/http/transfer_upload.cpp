// HttpClient::UploadFile: one PUT of a local file, its MD5 computed while it is read and then
// compared with the ETag the storage service answers.
#include <skyrest/http/http_client.h>
#include <skyrest/http/transfer_etag.h>

#include <common/files.h>
#include <common/hex.h>
#include <common/md5.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

constexpr int kReadError = CURLE_READ_ERROR;  // 26: missing, empty or unreadable file
constexpr int kMd5Mismatch = -1000;
constexpr int kHttpOk = 200;

struct UploadContext {
  cMd5 md;
  std::string md5;
  std::string etag;
  std::istream* in = nullptr;
  std::uint64_t remaining = 0;  // of the size announced to the server
  bool readFailed = false;
};

// Never more than the announced size goes out, and a file that shrank or cannot be read ends
// the transfer rather than sending a body that is not the file.
size_t readTrampoline(char* buffer, size_t size, size_t count, void* user) {
  auto* context = static_cast<UploadContext*>(user);
  std::uint64_t const wanted = std::min<std::uint64_t>(size * count, context->remaining);
  if (wanted == 0) return 0;
  try {
    context->in->read(buffer, static_cast<std::streamsize>(wanted));
    auto const got = static_cast<std::uint64_t>(context->in->gcount());
    if (got == 0) {
      context->readFailed = true;
      return CURL_READFUNC_ABORT;
    }
    context->md.write(buffer, got);
    context->remaining -= got;
    return static_cast<size_t>(got);
  } catch (...) {
    context->readFailed = true;
    return CURL_READFUNC_ABORT;
  }
}

// The handle outlives the call; nothing on it may point at this frame afterwards.
struct ReadOptions {
  CURL* handle;
  ~ReadOptions() {
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(handle, CURLOPT_READDATA, nullptr);
  }
};

}  // namespace

int HttpClient::UploadFile(std::string const& url, std::string const& localPath, std::string& md5,
                           long timeout, ProgressFunction const& function) {
  try {
    md5.clear();
    std::uint64_t const size = file_size(localPath.c_str());
    if (!exists(localPath.c_str()) || size == 0) return kReadError;
    std::ifstream in(localPath, std::ios::binary);
    if (!in.is_open()) return kReadError;

    if (!SetUrl(url, timeout)) return -1;
    if (!SetHeader(HeaderMap{{"Expect", ""}})) return -1;
    std::function<void()> const releaseProgress = SetProgress(function, true);

    UploadContext context;
    context.in = &in;
    context.remaining = size;
    int result;
    {
      ReadOptions const options{handle};
      curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readTrampoline);
      curl_easy_setopt(handle, CURLOPT_READDATA, &context);
      curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
      result = Request(
          [&context](int, std::istream&, unsigned long, HeaderMap const& headers, std::string const&) {
            context.etag = skyrest::http::getEtag(headers);
            if (context.etag.empty()) return;
            char digest[16];
            context.md.sum(digest);
            context.md5.assign(32, '\0');
            bin2hex(context.md5.data(), digest, sizeof digest, "0123456789ABCDEF");
          },
          PUT, true, nullptr, 0, nullptr, false);
    }
    releaseProgress();

    md5 = context.md5;
    if (context.readFailed) return kReadError;
    if ((result == kHttpOk || result == 0) && !context.etag.empty() && context.etag != context.md5)
      return kMd5Mismatch;
    return result;
  } catch (...) {
    return -1;
  }
}
