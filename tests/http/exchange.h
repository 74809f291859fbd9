#pragma once
// Runs one HttpClient exchange and keeps everything the reply callback was given.

#include <skyrest/http/http_client.h>

#include <istream>
#include <iterator>
#include <string>

struct Outcome {
  int result = 0;     // what Request returned
  int calls = 0;      // how often the callback ran
  int status = 0;
  std::string body;   // what the callback's stream held
  unsigned long size = 0;
  HeaderMap headers;
  std::string md5;
};

inline Outcome perform(HttpClient& client, HttpClient::Method method, void const* body = nullptr,
                       unsigned long length = 0, std::ostream* output = nullptr, bool md5 = false,
                       bool withHeaders = true) {
  Outcome o;
  o.result = client.Request(
      [&](int status, std::istream& in, unsigned long size, HeaderMap const& headers, std::string const& digest) {
        ++o.calls;
        o.status = status;
        o.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        o.size = size;
        o.headers = headers;
        o.md5 = digest;
      },
      method, withHeaders, body, length, output, md5);
  return o;
}

// A fresh client on url, run once.
inline Outcome fetch(std::string const& url, HttpClient::Method method = HttpClient::GET,
                     HeaderMap const& headers = {}, long timeout = 10000) {
  HttpClient client;
  client.SetUrl(url, timeout);
  if (!headers.empty()) client.SetHeader(headers);
  return perform(client, method);
}
