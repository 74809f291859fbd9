#pragma once
// libskyrest exports its reply loader once per envelope type. One line per envelope, in a
// source file of libskyrest that has not used that instance before the line:
//   VL_JSON_EXPORT_LOADER(ResponseBase<RegionResponse>)

#include <reflection/reader.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/export.h>

#include <cstddef>

#define VL_JSON_EXPORT_LOADER(...)                                                      \
  template SKYREST_API void vl::json::load_from_json<__VA_ARGS__>(__VA_ARGS__&, char const*, \
                                                                  std::size_t) noexcept;
