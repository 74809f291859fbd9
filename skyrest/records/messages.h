#pragma once
// The message centre's records handed to the host: one message of the list, and the count of
// one message type. Member names are the JSON keys, in declaration order; the host is built
// against this layout and indexes the arrays it receives. Texts are heap copies owned by the
// library until the callback returns.

#include <skyrest/export.h>

#include <cstdint>

struct MessageListResponse {
  std::uint32_t id;
  std::uint32_t user_id;
  std::uint32_t type;
  std::uint32_t create_time;
  std::uint32_t read;
  std::uint32_t portal_post_id;
  std::uint32_t status;
  std::uint32_t from_user_id;  // a number, unlike from_id
  std::uint32_t print_status;
  std::uint32_t padding;  // a key of the reply like any other
  char* from_id;
  char* user_nickname;
  char* avatar;
  char* thumbnail;
  char* url;
  char* title;
  char* content;
  char* project_name;
  char* printer_name;
  char* desc;
  char* from;
};

// Signed numbers here, unlike in MessageListResponse.
struct MessageCountResponse {
  std::int32_t count;
  std::int32_t newcount;
  std::int32_t type;
  std::int32_t create_time;
  char* title;
  char* content;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyMessageListResponse(MessageListResponse* record);
SKYREST_API void cloudFreeMessageListResponse(MessageListResponse* record);
SKYREST_API void cloudCopyMessageCountResponse(MessageCountResponse* record);
SKYREST_API void cloudFreeMessageCountResponse(MessageCountResponse* record);
}
