#pragma once
// libskyrest exports the loader and the reply handler of every envelope its calls read. The
// calls see only a declaration of each instance, so that no hidden copy of theirs can hide
// the one exported instance the library defines (the linker keeps the narrower visibility).
//
//   SKYREST_EXPORTED_REPLY(ResponseBase<RegionResponse>)   in a header the calls include
//   SKYREST_EXPORT_REPLY(ResponseBase<RegionResponse>)     in one source file, after it

#include <skyrest/detail/impl/function_handler.h>
#include <skyrest/detail/records/export_loader.h>
#include <skyrest/export.h>

#include <cstddef>

#define SKYREST_EXPORTED_REPLY(...)                                                             \
  extern template SKYREST_API void vl::json::load_from_json<__VA_ARGS__>(__VA_ARGS__&, char const*, \
                                                                         std::size_t) noexcept; \
  extern template class SKYREST_API FunctionHandler<__VA_ARGS__>;

#define SKYREST_EXPORT_REPLY(...)   \
  VL_JSON_EXPORT_LOADER(__VA_ARGS__) \
  template class FunctionHandler<__VA_ARGS__>;
