#pragma once
// The stand-in cloud: a scripted HTTP/HTTPS server on 127.0.0.1 for the kit's tests.
// One object per test; it starts the server (stand_in_cloud.py) on ephemeral ports and stops it
// when destroyed. See tests/README.md.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

using Fields = std::vector<std::pair<std::string, std::string>>;

// What the server answers to one request.
struct Reply {
  int status = 200;
  std::string contentType;     // sent as Content-Type when not empty
  Fields headers;              // further fields, e.g. {"ETag", "\"abc\""} or {"Location", url}
  std::string body;
  std::size_t repeatCount = 0;  // when not 0: the body is this many copies of repeatByte
  char repeatByte = 'x';
  int delayMs = 0;                       // wait before answering
  std::optional<std::size_t> cutAfter;   // announce the whole body, send this many bytes, close
  bool garbage = false;                  // answer bytes that are no HTTP reply, then close
  bool close = false;                    // close the connection after the reply
  // Hostile servers:
  std::optional<std::string> raw;  // these bytes are the whole answer (head included), then close
  bool noLength = false;           // no Content-Length: the body ends when the connection closes
  bool endless = false;            // a body of repeatByte without end (no Content-Length)
  bool gzip = false;               // the body leaves gzip-compressed, with "Content-Encoding: gzip"
  std::size_t trickleBytes = 0;    // when not 0: the answer leaves this many bytes at a time...
  int trickleMs = 0;               // ...every trickleMs milliseconds
  // Over TLS, a connection the server ends closes with close_notify; this ends it with a bare
  // TCP close instead, as a cut connection or a truncating middlebox gives.
  bool noTlsClose = false;
};

// A reply of the service: the body as its JSON media type.
inline Reply jsonReply(std::string body, int status = 200) {
  Reply reply;
  reply.status = status;
  reply.contentType = "application/json; charset=UTF-8";
  reply.body = std::move(body);
  return reply;
}

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string target;                   // path and query as sent
  std::string listener;                 // "http", "https", "https_wrong_name", "https_untrusted"
  Fields headers;                       // name and value, blanks around the value removed
  std::vector<std::string> rawHeaders;  // the header lines exactly as received
  std::string body;

  // First value of a field, names compared without regard to letter case.
  std::optional<std::string> header(std::string_view name) const;
};

struct Stats {
  int active = 0;          // connections open now
  int maxActive = 0;       // most connections open at once since start or reset
  int connections = 0;     // connections accepted since start or reset
};

enum class Listener {
  Http,
  Https,           // certificate for localhost and 127.0.0.1, issued by the test CA
  HttpsWrongName,  // issued by the test CA for another host name
  HttpsUntrusted,  // self-signed for localhost and 127.0.0.1
};

class StandInCloud {
 public:
  StandInCloud();  // throws std::runtime_error when the server cannot be started
  ~StandInCloud();
  StandInCloud(StandInCloud const&) = delete;
  StandInCloud& operator=(StandInCloud const&) = delete;

  int port(Listener listener = Listener::Http) const;
  // "http://127.0.0.1:PORT/path" (or https, by listener); host may be "localhost".
  std::string url(std::string_view path, Listener listener = Listener::Http,
                  std::string_view host = "127.0.0.1") const;
  // PEM file of the test CA that issued the Https and HttpsWrongName certificates.
  std::string const& caFile() const { return caFile_; }

  // Answers method ("*": any) on path (a trailing "*" matches any path with that prefix).
  // A sequence is served in order; its last reply repeats. A new route replaces the old.
  void route(std::string_view method, std::string_view path, Reply const& reply);
  void route(std::string_view method, std::string_view path, std::vector<Reply> const& sequence);
  // Object storage below prefix: PUT stores, HEAD and GET serve, 404 for unknown keys.
  // etag: "md5" (quoted MD5 of the bytes), "none" (no ETag) or a fixed text sent in quotes.
  void bucket(std::string_view prefix, std::string_view etag = "md5");
  void putObject(std::string_view key, std::string_view bytes);
  std::optional<std::string> object(std::string_view key) const;

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(std::string_view path) const;  // target's path equal
  Stats stats() const;
  // Forgets routes, buckets, objects, recorded requests and counters.
  void reset();

 private:
  std::string control(std::string_view method, std::string_view what,
                      std::string_view body = {}) const;

  std::string dir_;
  std::string caFile_;
  int ports_[4] = {};
  int controlPort_ = 0;
  int pid_ = -1;
  int stdinFd_ = -1;
};

// Makes the test CA trusted by libcurl's default CA file and directory in this process only: a
// private mount namespace gets copies with the test CA added, bound over the system's. Call it
// before threads that will run exchanges are started (threads made later inherit it). The
// system's trust store is never written.
void trustTestCa(std::string const& caFile);

}  // namespace standin
