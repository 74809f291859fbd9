// HttpClient::DownloadFile: a HEAD to see that the URL answers, then a GET into the local file
// with the MD5 of the bytes computed on the way, alongside the network.
#include <skyrest/http/http_client.h>
#include <skyrest/http/transfer_sink.h>
#include <skyrest/http/transfer_target.h>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr int kCannotWrite = -1;
constexpr int kMd5Mismatch = -1000;
constexpr int kHttpOk = 200;
// The bounds libcurl accepts for its receive buffer.
constexpr long kMinBuffer = 1024;
constexpr long kMaxBuffer = 10 * 1024 * 1024;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int HttpClient::DownloadFile(std::string const& url, std::string const& localPath, std::string const& md5,
                             long timeout, ProgressFunction const& function, bool, long bufferSize) {
  try {
    // A size outside the bounds moves to the nearer one instead of being refused: 0 becomes 1024.
    long const buffer = std::clamp(bufferSize, kMinBuffer, kMaxBuffer);
    skyrest::http::DownloadTarget target(localPath);
    if (!target.isOpen()) return kCannotWrite;

    if (!SetUrl(url, timeout * 1000)) return kCannotWrite;
    // Stays 200 unless the handler reports another status. A 404, for example, is returned before
    // the GET, and the target's destructor then removes the temporary file.
    int headStatus = kHttpOk;
    Request([&headStatus](int status, std::istream&, unsigned long, HeaderMap const&,
                          std::string const&) { if (status != kHttpOk) headStatus = status; },
            HEAD, true, nullptr, 0, nullptr, false);
    if (headStatus != kHttpOk) return headStatus;

    if (!SetUrl(url, 0)) return kCannotWrite;
    // libcurl gives up once the transfer has stayed below 100 bytes per second for 60 seconds.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 100L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, buffer);
    std::function<void()> const releaseProgress = SetProgress(function, false);
    // DigestingSink::md5() gives upper-case hex and the comparison below is exact, so a lower-case
    // digest has to be raised first.
    std::string const expected = upper(md5);
    int result;
    std::string received;
    {
      // The sink must be gone before commit: its destructor joins the helper thread, which writes
      // to the very stream that commit closes.
      skyrest::http::DigestingSink sink(target.stream(), !expected.empty());
      std::ostream body(&sink);
      result = Request({}, GET, true, nullptr, 0, &body, false);
      received = sink.md5();
    }
    releaseProgress();

    // A transfer stopped by the callback leaves a partial body, so its own code is returned rather
    // than a mismatch.
    bool const md5Failed = result != CURLE_ABORTED_BY_CALLBACK && !expected.empty() && expected != received;
    if (md5Failed) return kMd5Mismatch;
    if (result != kHttpOk) return result;
    return target.commit() ? 0 : kCannotWrite;
  } catch (...) {
    return kCannotWrite;
  }
}
