// Progress reports during an exchange, and the abort they may ask for.
#include <skyrest/http/http_client.h>
#include <skyrest/transfer/progress_eta.h>

#include <curl/curl.h>

#include <memory>

namespace {

struct ProgressHolder {
  HttpClient::ProgressFunction function;
  CURL* handle;
  CURLINFO speedInfo;
};

int progressTrampoline(void* data, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                       curl_off_t ulnow) {
  auto* holder = static_cast<ProgressHolder*>(data);
  curl_off_t speed = 0;
  curl_easy_getinfo(holder->handle, holder->speedInfo, &speed);
  HttpClient::progress const report{
      static_cast<double>(speed), dltotal, dlnow, ultotal, ulnow,
      skyrest::http::progressEta(static_cast<double>(speed), dltotal, dlnow, ultotal, ulnow)};
  try {
    return holder->function(report);
  } catch (...) {
    // Nothing may unwind through libcurl; a failing progress function ends the transfer.
    return 1;
  }
}

}  // namespace

std::function<void()> HttpClient::SetProgress(ProgressFunction const& function, bool upload) {
  auto holder = std::make_shared<ProgressHolder>(ProgressHolder{
      function, handle, upload ? CURLINFO_SPEED_UPLOAD_T : CURLINFO_SPEED_DOWNLOAD_T});
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, holder.get());
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &progressTrampoline);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  // Held by the release function, so a release function that is dropped uncalled frees it too.
  return [holder]() mutable { holder.reset(); };
}
