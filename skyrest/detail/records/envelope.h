#pragma once
// The envelope of every REST reply and the paging values of list replies.

#include <reflection/json_record.h>

#include <string>

struct pageIndex {
  int page;
  int page_count;
  int total;
};
VL_JSON_RECORD(pageIndex, page, page_count, total)

// T is the payload: std::string, one record, or a std::vector of records for list replies.
template <typename T>
struct ResponseBase {
  int code;  // 1 means success
  std::string msg;
  pageIndex pageData;
  T data;

  VL_JSON_NESTED_RECORD(ResponseBase, code, msg, pageData, data)
};
