#pragma once
// The answer to control order 1001: credentials the service issues at run time, for temporary
// storage and for a channel of an outside real-time communication service. Nothing here is
// built in; the records carry what the reply holds. Member names are the JSON keys (the
// channel record is read from "shengwang").
//
// The credential members are masked by name in every log line and in the transfer trace. A
// host that keeps them copies the record during its callback and frees the copy when done.

#include <skyrest/export.h>

#include <cstdint>

struct TokenResponseToken {
  char* tmpSecretId;
  char* tmpSecretKey;
  char* sessionToken;
  char* region;
};

struct TokenResponseShenwang {
  std::int32_t uid;
  std::int32_t client_uid;
  char* rtc_token;
  char* appid;
  char* channel;
  char* encryption_mode;  // a text: a number under this key is refused
  char* encryption_key;
  char* encryption_kdf_salt;
  char* event_id;
};

struct TokenResponse {
  std::uint32_t padding;
  std::uint32_t printStatus;
  TokenResponseToken token;
  TokenResponseShenwang shengwang;
  // The host's own text given with the order when it gave a non-empty one, else the reply's.
  char* additional;
  char* msgid;
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopyTokenResponse(TokenResponse* record);
SKYREST_API void cloudFreeTokenResponse(TokenResponse* record);
}
