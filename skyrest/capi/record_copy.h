#pragma once
// The host's copies of records it keeps beyond an EventHandler call. Inside the call the host
// copies the record structure as plain memory and calls cloudCopy<X> on its copy, which then
// owns everything it points to; cloudFree<X> releases that once, before the storage goes.
//
// A record's pair is one line where the record is declared to libskyrest:
//   VL_CLOUD_COPY_FUNCTIONS(RegionResponse)
// gives extern "C" cloudCopyRegionResponse(RegionResponse*) and cloudFreeRegionResponse(...).

#include <reflection/deep_copy.h>
#include <reflection/release.h>
#include <skyrest/export.h>

// The deep copy of one array member, in place: a new block of the same count, its elements
// copied and deep-copied. Exported for the array element types the host meets.
template <typename ArrayRef>
void cloudCopyImpl(ArrayRef array) {
  static_assert(std::is_lvalue_reference_v<ArrayRef> &&
                vl::json::is_array_wrapper<std::remove_cvref_t<ArrayRef>>);
  vl::json::deep_copy_in_place(array);
}

#define VL_CLOUD_COPY_ARRAY(Element) \
  template SKYREST_API void cloudCopyImpl<vl::json::ArrayWrapper<Element>&>(vl::json::ArrayWrapper<Element>&);

#define VL_CLOUD_COPY_FUNCTIONS(Record)                                                          \
  extern "C" SKYREST_API void cloudCopy##Record(Record* record) {                                \
    if (record) vl::json::deep_copy_in_place(*record);                                           \
  }                                                                                              \
  extern "C" SKYREST_API void cloudFree##Record(Record* record) {                                \
    if (record) vl::json::free_memory(*record);                                                  \
  }
