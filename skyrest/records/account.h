#pragma once
// The account records: the user of a login reply, the OAuth tokens, the user profile and its
// storage figures, and the slicer-settings locations. Field names are the JSON keys, in
// declaration order; the host is built against this layout.

#include <reflection/array_wrapper.h>
#include <skyrest/export.h>

#include <cstdint>

struct CASDoorUser {
  char* display_name;
  char* avatar;
  char* email;
  char* phone;
};

// The four float members are floats whatever their keys suggest.
struct LoginResponse {
  int id;
  int user_type;
  int sex;
  int user_status;
  float task_count;
  float avatar_store_type;
  float apply_designer_status;
  float mobile_country_id;
  char* birthday;
  char* user_login;
  char* user_pass;
  char* user_nickname;
  char* user_email;
  char* user_url;
  char* avatar;
  char* signature;
  char* mobile;
  char* casdoor_user_id;
  char* casdoor_user_token;
  CASDoorUser casdoor_user;
};

struct AccessTokenResponse {
  char* id_token;
  char* token_type;
  char* scope;
  char* access_token;
  char* refresh_token;
  std::int64_t expires;
};

struct UserInfoTotal {
  std::int32_t post_count;
  std::int32_t like;
  std::int32_t favorite;
  std::int32_t padding;
};

struct UserInfoUploadSizeStatus {
  char* used;
  char* total;
  std::uint64_t used_bytes;
  std::uint64_t total_bytes;
};

struct UserInfoResponse {
  std::int32_t user_type;
  std::int32_t sex;
  std::int32_t last_login_time;
  std::int32_t coin;
  std::int32_t create_time;
  std::int32_t user_status;
  std::int32_t score;
  std::int32_t task_count;
  std::int32_t avatar_store_type;
  std::int32_t apply_designer_status;
  std::int32_t is_inner;
  std::int32_t create_day_time;
  std::int32_t register_type;
  std::int32_t mobile_country_id;
  std::int32_t register_source;
  std::int32_t new_message;
  std::uint32_t id;
  std::int32_t padding;
  vl::json::ArrayWrapper<char*> label;
  vl::json::ArrayWrapper<char*> more;
  char* birthday;
  char* balance;
  char* user_login;
  char* user_pass;
  char* user_nickname;
  char* user_email;
  char* user_url;
  char* avatar;
  char* signature;
  char* last_login_ip;
  char* message_key;
  char* user_activation_key;
  char* mobile;
  char* country;
  char* province;
  char* city;
  char* type;
  char* login_type;
  char* professional;
  char* mobile_country_code;
  char* tourist_device_id;
  char* country_type;
  char* ip_country;
  char* ip_province;
  char* ip_city;
  UserInfoTotal total;
  UserInfoUploadSizeStatus uploadsize_status;
};

// The data of a profile reply: the profile sits under "user".
struct UserInfo {
  UserInfoResponse user;
};

// Spelled as the service's record is spelled.
struct SapceInfo {
  std::uint64_t used_bytes;
  std::uint64_t total_bytes;
};

struct SlicerConfigResponse {
  char* url;
  char* preSignUrl;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyLoginResponse(LoginResponse* record);
SKYREST_API void cloudFreeLoginResponse(LoginResponse* record);
SKYREST_API void cloudCopyAccessTokenResponse(AccessTokenResponse* record);
SKYREST_API void cloudFreeAccessTokenResponse(AccessTokenResponse* record);
SKYREST_API void cloudCopyUserInfoResponse(UserInfoResponse* record);
SKYREST_API void cloudFreeUserInfoResponse(UserInfoResponse* record);
SKYREST_API void cloudCopySlicerConfigResponse(SlicerConfigResponse* record);
SKYREST_API void cloudFreeSlicerConfigResponse(SlicerConfigResponse* record);
}
