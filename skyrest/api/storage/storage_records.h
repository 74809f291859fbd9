#pragma once
// The request bodies of the upload chain and the reply of the space lock. Member names are the
// JSON keys, in declaration order.

#include <reflection/reflection.h>

#include <cstdint>
#include <string>

struct FileLockRequest {
  std::int32_t is_temp_file;
  std::uint64_t size;
  std::string name;
};
VL_JSON_RECORD(FileLockRequest, is_temp_file, size, name)

struct FileConfirmationRequest {
  std::int32_t user_lock_space_id;
  std::int32_t official_file_id;
  std::int32_t official_file_type;
  std::string origin_file_md5;
  std::string official_file_key;
};
VL_JSON_RECORD(FileConfirmationRequest, user_lock_space_id, official_file_id, official_file_type, origin_file_md5,
               official_file_key)

struct FileUnlockRequest {
  std::int32_t id;
  std::int32_t is_delete_cos;
};
VL_JSON_RECORD(FileUnlockRequest, id, is_delete_cos)

// The data of the lock reply: the lock's identifier and the address the file is PUT to.
struct FileLock {
  std::int32_t id;
  std::string url;
  std::string preSignUrl;
};
VL_JSON_RECORD(FileLock, id, url, preSignUrl)
