#pragma once
// One HTTP or HTTPS exchange over one libcurl easy handle, run synchronously on the calling
// thread. The request jobs, the file transfers and the host use it alike.

#include <skyrest/export.h>
#include <skyrest/http/header_map.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

typedef void CURL;
struct curl_slist;

class SKYREST_API HttpClient {
 public:
  enum Method : int { POST = 1, GET = 2, PUT = 3, DELETE = 4, HEAD = 5 };
  enum State : int { RESUME = 1, PAUSE = 2 };

  struct progress {
    double speed;  // average bytes per second of the transfer direction so far
    int64_t dltotal;
    int64_t dlnow;
    int64_t ultotal;
    int64_t ulnow;
    int64_t eta;  // estimated seconds left
  };

  using ProgressFunction = std::function<int(progress const&)>;
  // status (libcurl code or HTTP status), body, bytes received, reply headers, MD5 text.
  using ReplyCallback = std::function<void(int status, std::istream& body, unsigned long size,
                                           HeaderMap const& headers, std::string const& md5)>;
  using DebugCallback = int (*)(void*, int, char*, unsigned long, void*);

  HttpClient();
  ~HttpClient();
  HttpClient(HttpClient const&) = delete;
  HttpClient& operator=(HttpClient const&) = delete;

  void Cleanup();
  // A fresh handle for the next exchange; timeout in milliseconds limits the whole exchange
  // (0: none). Whatever the timeout, the connection must be made within 30 s, and an exchange
  // that moves fewer than 100 bytes a second for 30 s ends with code 28.
  bool SetUrl(std::string const& url, long timeout);
  bool SetMethod(Method method);
  bool SetQuery(std::string const& query);
  // False, and nothing added, when a name or value holds CR, LF or NUL.
  bool SetHeader(HeaderMap const& headers);
  // The returned function frees what the progress function needs; call it once after Request.
  // Defined with the file transfers, in skyrest/transfer/.
  std::function<void()> SetProgress(ProgressFunction const& function, bool upload);
  bool SetState(State state);
  int Request(ReplyCallback const& callback, Method method, bool withHeaders, void const* body,
              unsigned long length, std::ostream* output, bool withMd5);

  // File transfers over this object's handle (skyrest/transfer/).
  int DownloadFile(std::string const& url, std::string const& localPath, std::string const& md5,
                   long timeout, ProgressFunction const& function, bool flag, long bufferSize);
  int UploadFile(std::string const& url, std::string const& localPath, std::string& md5,
                 long timeout, ProgressFunction const& function);

  void DisableCompressions();
  void DisableVERIFY(bool disable);

  static char const* MethodName(Method method);
  static bool setProxy(char const* proxy);
  static bool SetVerbose(DebugCallback callback);

 private:
  int perform(ReplyCallback const& callback, Method method, bool withHeaders, void const* body,
              unsigned long length, std::ostream* output, bool withMd5);

  bool compression;
  // libcurl's trace type of a file transfer's body, which the trace counts rather than shows
  // (0: the exchange carries no file).
  int32_t countedBody;
  std::string url;
  CURL* handle;
  curl_slist* headers;
  int32_t verify;
};
