// HttpClient::UploadFile: one PUT of a local file, its MD5 computed while it is read (ahead, on
// a helper thread) and then compared with the ETag the storage service answers.
#include <skyrest/http/http_client.h>
#include <skyrest/transfer/scoped_setting.h>
#include <skyrest/transfer/transfer_etag.h>
#include <skyrest/transfer/transfer_source.h>

#include <common/files.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

constexpr int kReadError = CURLE_READ_ERROR;  // 26: missing, empty or unreadable file
constexpr int kMd5Mismatch = -1000;
constexpr int kHttpOk = 200;
constexpr long kUploadBuffer = 2 * 1024 * 1024;  // the largest libcurl accepts

struct UploadContext {
  skyrest::http::DigestingSource* source = nullptr;
  std::string md5;
  std::string etag;
  bool readFailed = false;
};

// Never more than the announced size goes out, and a file that shrank or cannot be read ends
// the transfer rather than sending a body that is not the file.
size_t readTrampoline(char* buffer, size_t size, size_t count, void* user) {
  auto* context = static_cast<UploadContext*>(user);
  bool failed = false;
  std::size_t const n = context->source->read(buffer, size * count, failed);
  if (failed) {
    context->readFailed = true;
    return CURL_READFUNC_ABORT;
  }
  return n;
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

    skyrest::http::DigestingSource source(in, size);
    UploadContext context;
    context.source = &source;
    int result;
    {
      ReadOptions const options{handle};
      curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readTrampoline);
      curl_easy_setopt(handle, CURLOPT_READDATA, &context);
      curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
      // Fewer, larger pieces: each read, digest and send step costs a round of calls.
      curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
      skyrest::http::ScopedSetting<int32_t> const fileBody(countedBody, CURLINFO_DATA_OUT);
      result = Request(
          [&context](int, std::istream&, unsigned long, HeaderMap const& headers, std::string const&) {
            context.etag = skyrest::http::getEtag(headers);
            if (!context.etag.empty()) context.md5 = context.source->md5();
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
